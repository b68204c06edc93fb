# cmake -DSOURCE_DIR=root -DSTAGE_DIR=dir -DDIRS="a;b" [-DOPTIONAL_DIRS="c"] -P StageHeaders.cmake
# Copies the headers of the folders DIRS and OPTIONAL_DIRS to STAGE_DIR/zun/<folder>/..., with
# the includes of the tree's own headers ("a/X.h") turned into "zun/a/X.h", and writes the
# umbrella header STAGE_DIR/zun/zun.h that includes those of DIRS. Headers in a folder named
# internal are left out.
cmake_minimum_required(VERSION 3.25)
set(all_dirs ${DIRS})
list(APPEND all_dirs ${OPTIONAL_DIRS})
string(REPLACE ";" "|" alternatives "${all_dirs}")
string(CONCAT umbrella
  "// The whole public interface of the Zun component collection. Generated; do not edit.\n"
  "#pragma once\n\n"
  "// Said first, and nothing else read: the headers below fail far inside without C++20.\n"
  "#if __cplusplus < 202002L\n"
  "#error \"the Zun component collection needs C++20: compile with -std=c++20 or later\"\n"
  "#else\n"
  "#include \"zun/Version.h\"\n")
set(staged "")
foreach(d ${all_dirs})
  file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${d}/*.h)
  # A folder named internal holds what the libraries use among themselves: never installed.
  list(FILTER headers EXCLUDE REGEX "/internal/")
  list(SORT headers)
  foreach(h ${headers})
    file(READ ${SOURCE_DIR}/${h} text)
    string(REGEX REPLACE "#include \"(${alternatives})/" "#include \"zun/\\1/" text "${text}")
    file(WRITE ${STAGE_DIR}/zun/${h}.tmp "${text}")
    file(COPY_FILE ${STAGE_DIR}/zun/${h}.tmp ${STAGE_DIR}/zun/${h} ONLY_IF_DIFFERENT)
    file(REMOVE ${STAGE_DIR}/zun/${h}.tmp)
    if(d IN_LIST DIRS)
      string(APPEND umbrella "#include \"zun/${h}\"\n")
    endif()
    list(APPEND staged ${STAGE_DIR}/zun/${h})
  endforeach()
endforeach()
# A header gone from the tree goes from the stage too.
file(GLOB_RECURSE old ${STAGE_DIR}/zun/*.h)
foreach(f ${old})
  if(NOT f IN_LIST staged AND NOT f STREQUAL "${STAGE_DIR}/zun/zun.h")
    file(REMOVE ${f})
  endif()
endforeach()
string(APPEND umbrella "#endif\n")
file(WRITE ${STAGE_DIR}/zun/zun.h.tmp "${umbrella}")
file(COPY_FILE ${STAGE_DIR}/zun/zun.h.tmp ${STAGE_DIR}/zun/zun.h ONLY_IF_DIFFERENT)
file(REMOVE ${STAGE_DIR}/zun/zun.h.tmp)
file(TOUCH ${STAGE_DIR}/zun.stamp)
