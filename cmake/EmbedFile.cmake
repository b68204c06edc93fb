# cmake -DINPUT=file -DOUTPUT=header -DNAME=identifier -P EmbedFile.cmake
# Writes a header holding the file's bytes as `inline constexpr char NAME[]` (with a closing
# NUL that is not part of the data) and `NAME_size`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n#pragma once\n#include <cstddef>\n"
  "inline constexpr char ${NAME}[] = {\n  ${bytes}'\\0'};\n"
  "inline constexpr std::size_t ${NAME}_size = ${size};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
