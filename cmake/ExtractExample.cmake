# cmake -DINPUT=file -DOUTPUT=file -P ExtractExample.cmake
# Writes the code example that INPUT keeps in a comment between `// clang-format off` and
# `// clang-format on`, without the comment marks, so that a test compiles what readers see.
file(READ "${INPUT}" text)
string(FIND "${text}" "// clang-format off\n" begin)
string(FIND "${text}" "// clang-format on\n" end)
if(begin LESS 0 OR end LESS begin)
  message(FATAL_ERROR "${INPUT} has no example between `// clang-format off` and `on`")
endif()
string(LENGTH "// clang-format off\n" markLength)
math(EXPR begin "${begin} + ${markLength}")
math(EXPR length "${end} - ${begin}")
string(SUBSTRING "${text}" ${begin} ${length} example)
# A leading newline, since CMake's ^ matches again after each replacement.
string(REGEX REPLACE "\n//(   )?" "\n" example "\n${example}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.${example}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
