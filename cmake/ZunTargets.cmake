# Helpers that turn the folder layout into targets, so adding a unit, a test file, a tool or a
# benchmark is a matter of adding files.

set(ZUN_ALL_LIBS zun_viewkit zun_gallery zun_addin zun_paintkit zun_controls zun_registry zun_decoration zun_platform)

# Links every library of the collection, keeping all their objects, so that registrations made
# by static initialisers (classes, drawing-case kinds) survive the static link.
function(zun_link_everything target)
  set(archives "")
  foreach(lib ${ZUN_ALL_LIBS})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND archives $<TARGET_FILE:${lib}>)
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive
                                          ${ZUN_ALL_LIBS})
  add_dependencies(${target} ${ZUN_ALL_LIBS})
endfunction()

# zun_library(name dir [INTERNAL] deps...): the library of one source folder, depending on the
# libraries deps. The collection's own libraries follow BUILD_SHARED_LIBS and are installed;
# their sources are compiled once, as the object library name_objects, which makes the library
# and which the add-in takes as it is, so that the add-in holds its own copy of the collection
# however the libraries are built. INTERNAL ones (for this tree's tools and tests) are static.
function(zun_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "INTERNAL" "" "")
  set(deps ${arg_UNPARSED_ARGUMENTS})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${dir} holds no sources for ${name}")
  endif()
  if(arg_INTERNAL)
    add_library(${name} STATIC ${srcs})
    zun_library_usage(${name})
    target_link_libraries(${name} PUBLIC ${deps})
    return()
  endif()
  add_library(${name}_objects OBJECT ${srcs})
  zun_library_usage(${name}_objects)
  foreach(d ${deps})
    target_link_libraries(${name}_objects PUBLIC ${d}_objects)
  endforeach()
  add_library(${name} $<TARGET_OBJECTS:${name}_objects>)
  # Built shared, the soname carries the major version (libzun_platform.so.0), as a library
  # package names it.
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
                                           SOVERSION ${PROJECT_VERSION_MAJOR})
  zun_library_usage(${name})
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# Usage requirements of a library of the collection. Installed headers keep the tree's folders
# under include/zun (see StageHeaders.cmake).
function(zun_library_usage target)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
                             $<BUILD_INTERFACE:${ZUN_GENERATED_INCLUDE_DIR}>
                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# target_link_libraries for a library made by zun_library and for its objects.
function(zun_library_link name)
  target_link_libraries(${name} ${ARGN})
  if(TARGET ${name}_objects)
    target_link_libraries(${name}_objects ${ARGN})
  endif()
endfunction()

# Every folder tools/zun-* is one executable named after the folder. Each also compiles the
# shared tool support (tools/common), which answers --version for it.
function(zun_tools dir)
  file(GLOB tooldirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/zun-*)
  set(tools "")
  foreach(td ${tooldirs})
    if(IS_DIRECTORY ${td})
      get_filename_component(tool ${td} NAME)
      file(GLOB srcs CONFIGURE_DEPENDS ${td}/*.cpp)
      if(srcs)
        add_executable(${tool} ${srcs} ${CMAKE_SOURCE_DIR}/${dir}/common/ToolSupport.cpp)
        target_compile_definitions(${tool} PRIVATE ZUN_TOOL_NAME="${tool}")
        # Whole-archive so that class registrations in static libraries are kept.
        zun_link_everything(${tool})
        set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
        install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
        zun_man_page(${tool})
        list(APPEND tools ${tool})
      endif()
    endif()
  endforeach()
  set(ZUN_TOOLS ${tools} PARENT_SCOPE)
endfunction()

# The manual page of a tool, made from its --help and --version by help2man when the build
# has it, and installed with the tool. The page's one-line description is its entry here.
set(ZUN_TOOL_SUMMARY_zun-host "substitute IDE host that loads an add-in and runs its menu commands")
set(ZUN_TOOL_SUMMARY_zun-layout "check, format and convert form layouts")
set(ZUN_TOOL_SUMMARY_zun-paint "render drawing cases of the Zun components to PNG files")
set(ZUN_TOOL_SUMMARY_zun-reg "query and edit the per-user registry store, as reg does")
set(ZUN_TOOL_SUMMARY_zun-view "show a form layout in a window, or save it as a PNG")
function(zun_man_page tool)
  if(NOT ZUN_HELP2MAN)
    return()
  endif()
  set(summary "${ZUN_TOOL_SUMMARY_${tool}}")
  if(NOT summary)
    set(summary "a tool of the Zun component collection")
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${tool}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${ZUN_HELP2MAN} --no-info --no-discard-stderr "--name=${summary}"
            --output=${page} $<TARGET_FILE:${tool}>
    # Compressed as Debian keeps manual pages: best, and with no name or time in the header.
    COMMAND gzip -9nf ${page}
    DEPENDS ${tool}
    COMMENT "Writing the manual page of ${tool}" VERBATIM)
  add_custom_target(${tool}_man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
endfunction()

# Every tool answers --version with its name and the collection's version.
function(zun_tool_version_tests)
  foreach(tool ${ZUN_TOOLS})
    add_test(NAME tools.${tool}.version
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${tool}> -DNAME=${tool}
                     -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/CheckVersion.cmake)
  endforeach()
endfunction()

# Every folder under tests/ that holds .cpp files is one GoogleTest binary.
function(zun_tests dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/${dir} ${d})
    # The tests of an integration are built with it.
    if(rel MATCHES "^integrations/qt" AND NOT ZUN_WITH_QT)
      continue()
    endif()
    string(REPLACE "/" "_" tname "test_${rel}")
    add_executable(${tname} ${srcs})
    zun_link_everything(${tname})
    # Its objects: the library itself would bring the collection's archives a second time.
    if(rel MATCHES "^integrations/qt")
      target_link_libraries(${tname} PRIVATE zun_qt_objects)
    endif()
    target_link_libraries(${tname} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${tname} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${tname} PRIVATE
      ZUN_TEST_REFERENCE_DIR="${CMAKE_SOURCE_DIR}/tests/reference"
      ZUN_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
      ZUN_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
      ZUN_LIB_DIR="${CMAKE_BINARY_DIR}"
      ZUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      ZUN_HELP_DIR="${CMAKE_BINARY_DIR}/help")
    gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
  endforeach()
endfunction()

# Every bench/*.cpp is one Google Benchmark program; CTest runs each briefly as a smoke test.
# Those named qt_* measure the Qt integration and are built with it.
function(zun_benchmarks dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(s ${srcs})
    get_filename_component(b ${s} NAME_WE)
    if(b MATCHES "^qt_" AND NOT ZUN_WITH_QT)
      continue()
    endif()
    add_executable(${b} ${s})
    zun_link_everything(${b})
    if(b MATCHES "^qt_")
      target_link_libraries(${b} PRIVATE zun_qt_objects)
      target_compile_definitions(${b} PRIVATE ZUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    endif()
    target_link_libraries(${b} PRIVATE benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${b} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_compile_definitions(${b} PRIVATE ZUN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_test(NAME bench.${b} COMMAND ${b} --benchmark_min_time=0.01)
  endforeach()
endfunction()

# Every fuzz/*.cpp is one libFuzzer target.
function(zun_fuzzers dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(s ${srcs})
    get_filename_component(f ${s} NAME_WE)
    add_executable(${f} ${s})
    target_compile_options(${f} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${f} PRIVATE -fsanitize=fuzzer,address,undefined)
    zun_link_everything(${f})
    set_target_properties(${f} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
