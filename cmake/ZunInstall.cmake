# What `cmake --install` puts under the prefix: headers under include/zun, the libraries and
# their CMake package (Zun::platform, Zun::decoration, Zun::controls, Zun::registry, Zun::zun),
# zun.pc, the tools with their manual pages, the add-in in lib/zun and its help in
# share/zun/help. Each part is an install component, one Debian package each (ZunPackage.cmake):
# runtime (the shared libraries), dev, tools and addin.
include(CMakePackageConfigHelpers)

set(ZUN_PUBLIC_DIRS platform decoration controls registry)
set(ZUN_STAGE_DIR ${CMAKE_BINARY_DIR}/stage/include)

# The tree's headers include each other as "platform/...", relative to the source root.
# Installed they live under include/zun, so they are staged with those includes rewritten to
# "zun/platform/...": a user's include path then holds only the prefix's include folder, and
# none of the collection's folder names can clash with the user's own.
set(public_headers "")
foreach(d ${ZUN_PUBLIC_DIRS})
  file(GLOB_RECURSE hs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.h)
  list(FILTER hs EXCLUDE REGEX "/internal/")
  list(APPEND public_headers ${hs})
endforeach()
# The integrations' headers are staged too, but left out of the umbrella header zun/zun.h,
# which must not need Qt.
set(ZUN_OPTIONAL_PUBLIC_DIRS "")
if(ZUN_WITH_QT)
  list(APPEND ZUN_OPTIONAL_PUBLIC_DIRS integrations/qt)
endif()
foreach(d ${ZUN_OPTIONAL_PUBLIC_DIRS})
  file(GLOB_RECURSE hs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.h)
  list(FILTER hs EXCLUDE REGEX "/internal/")
  list(APPEND public_headers ${hs})
endforeach()
# The staged copies are named as the command's by-products, so that a program compiled
# against them (the Qt example, the help's examples) is rebuilt when one changes: the build
# tool would otherwise have read their times before the command rewrote them.
set(staged_headers ${ZUN_STAGE_DIR}/zun/zun.h)
foreach(h ${public_headers})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${h})
  list(APPEND staged_headers ${ZUN_STAGE_DIR}/zun/${rel})
endforeach()
add_custom_command(OUTPUT ${ZUN_STAGE_DIR}/zun.stamp BYPRODUCTS ${staged_headers}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAGE_DIR=${ZUN_STAGE_DIR}
          "-DDIRS=${ZUN_PUBLIC_DIRS}" "-DOPTIONAL_DIRS=${ZUN_OPTIONAL_PUBLIC_DIRS}"
          -P ${CMAKE_SOURCE_DIR}/cmake/StageHeaders.cmake
  DEPENDS ${public_headers} ${CMAKE_SOURCE_DIR}/cmake/StageHeaders.cmake
  COMMENT "Staging the public headers" VERBATIM)
add_custom_target(zun_public_headers ALL DEPENDS ${ZUN_STAGE_DIR}/zun.stamp)

# The package's targets, and the same names inside this build. Zun::zun is all of it, every class kept: a layout creates its classes by name, and a class
# that only a layout names would otherwise be left out of the program, by the static link or
# (shared) by --as-needed.
if(BUILD_SHARED_LIBS)
  set(ZUN_KEEP_ALL -Wl,--push-state,--no-as-needed)
else()
  set(ZUN_KEEP_ALL -Wl,--push-state,--whole-archive)
endif()
add_library(zun_all INTERFACE)
target_link_libraries(zun_all INTERFACE ${ZUN_KEEP_ALL} zun_controls zun_registry zun_decoration
                                        zun_platform -Wl,--pop-state)
foreach(lib platform decoration controls registry)
  set_target_properties(zun_${lib} PROPERTIES EXPORT_NAME ${lib})
  add_library(Zun::${lib} ALIAS zun_${lib})
endforeach()
set_target_properties(zun_all PROPERTIES EXPORT_NAME zun)
add_library(Zun::zun ALIAS zun_all)

install(DIRECTORY ${ZUN_STAGE_DIR}/zun DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev
        PATTERN integrations EXCLUDE)
install(FILES ${ZUN_GENERATED_INCLUDE_DIR}/zun/Version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zun COMPONENT dev)
install(TARGETS zun_platform zun_decoration zun_controls zun_registry zun_all EXPORT ZunTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

set(ZUN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zun)
install(EXPORT ZunTargets NAMESPACE Zun:: DESTINATION ${ZUN_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/ZunConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/ZunConfig.cmake INSTALL_DESTINATION ${ZUN_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/ZunConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/ZunConfig.cmake
              ${CMAKE_BINARY_DIR}/package/ZunConfigVersion.cmake
        DESTINATION ${ZUN_CMAKE_DIR} COMPONENT dev)

# The Qt integration is a component of its own, Zun::qt, in a file of targets of its own: only
# find_package(Zun COMPONENTS qt) looks for Qt.
if(ZUN_WITH_QT)
  set_target_properties(zun_qt PROPERTIES EXPORT_NAME qt)
  add_library(Zun::qt ALIAS zun_qt)
  install(TARGETS zun_qt EXPORT ZunQtTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT qt_dev
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT qt NAMELINK_COMPONENT qt_dev
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT qt)
  install(EXPORT ZunQtTargets NAMESPACE Zun:: DESTINATION ${ZUN_CMAKE_DIR} COMPONENT qt_dev)
  install(DIRECTORY ${ZUN_STAGE_DIR}/zun/integrations DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zun
          COMPONENT qt_dev)
endif()

# pkg-config: the prefix is found from the file's own place, so the file stays right for
# whatever --prefix the install is given. Static libraries need their dependencies on every
# link; shared ones only when linking statically.
file(RELATIVE_PATH ZUN_PC_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" ZUN_PC_PREFIX "${ZUN_PC_PREFIX}")
set(ZUN_PC_REQUIRES "freetype2 fontconfig libpng sqlite3")
if(ZUN_WITH_SDL2)
  string(APPEND ZUN_PC_REQUIRES " sdl2")
endif()
set(ZUN_PC_SYSTEM_LIBS "-pthread")
foreach(l ${CMAKE_DL_LIBS})
  string(APPEND ZUN_PC_SYSTEM_LIBS " -l${l}")
endforeach()
if(BUILD_SHARED_LIBS)
  set(ZUN_PC_DEPS "Requires.private: ${ZUN_PC_REQUIRES}\nLibs.private: ${ZUN_PC_SYSTEM_LIBS}")
  # A program built with it starts without LD_LIBRARY_PATH, as one built with the CMake
  # package does, when the libraries are in a folder of their own.
  if(ZUN_INSTALL_RPATH)
    set(ZUN_PC_LIBS_EXTRA " -Wl,-rpath,\${libdir}")
  endif()
else()
  set(ZUN_PC_DEPS "Requires: ${ZUN_PC_REQUIRES}")
  set(ZUN_PC_LIBS_EXTRA " ${ZUN_PC_SYSTEM_LIBS}")
endif()
set(ZUN_PC_KEEP_ALL "${ZUN_KEEP_ALL} ")
set(ZUN_PC_KEEP_END " -Wl,--pop-state")
configure_file(${CMAKE_SOURCE_DIR}/cmake/zun.pc.in ${CMAKE_BINARY_DIR}/package/zun.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/zun.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT dev)
if(ZUN_WITH_QT)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/zun-qt.pc.in ${CMAKE_BINARY_DIR}/package/zun-qt.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/zun-qt.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT qt_dev)
endif()

# The add-in is loaded by a host, never linked: it goes to its own folder; its help, as
# share/zun/help/index.html and its pages.
install(TARGETS zunexpert LIBRARY DESTINATION ${ZUN_ADDIN_INSTALL_DIR} COMPONENT addin)
install(DIRECTORY ${ZUN_HELP_DIR}/ DESTINATION ${ZUN_HELP_INSTALL_DIR} COMPONENT addin)
install(FILES ${CMAKE_SOURCE_DIR}/doc/drawing-cases.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zun-tools COMPONENT tools)
