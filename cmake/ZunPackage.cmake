# Debian packages of an installed build (`make package`: cpack -G DEB in a shared build), one
# per install component:
#   libzun0      runtime  the shared libraries, soname libzun_*.so.0
#   libzun-dev   dev      headers, the CMake package, zun.pc and the libraries' link names
#   zun-tools    tools    the command-line tools and their manual pages
#   zun-addin    addin    the add-in and its help
# A further library of the tree packages itself by installing into components of its own:
# "qt" becomes libzun-qt0 and "qt_dev" libzun-qt-dev. Dependencies on system libraries come from
# dpkg-shlibdeps; those between these packages are given here.
set(ZUN_PACKAGE_MAINTAINER "Zun Component Collection developers <packages@zun-components.org>"
    CACHE STRING "The Maintainer field of the Debian packages: Name <address>")
set(ZUN_PACKAGE_DATE "Sun, 03 Jan 2027 12:00:00 +0000"
    CACHE STRING "The date of the packages' changelog entry (RFC 5322)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zun)
set(CPACK_PACKAGE_VENDOR "Zun Component Collection")
set(CPACK_PACKAGE_CONTACT "${ZUN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(ZUN_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The scan finds the collection's own libraries in the build; the packages that hold them are
# named below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The staged tree loses the run paths the tools carry for a moved prefix: in /usr the loader
# finds the libraries by itself. zun.pc loses its run path for the same reason.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStrip.cmake)

set(ZUN_DEB_DEV_DEPENDS "libfreetype-dev, libfontconfig-dev, libpng-dev, libsqlite3-dev")
if(ZUN_WITH_SDL2)
  string(APPEND ZUN_DEB_DEV_DEPENDS ", libsdl2-dev")
endif()

# zun_deb(component package section summary line...): the package of an install component, its
# description a summary and lines of at most 79 characters.
function(zun_deb component name section summary)
  string(TOUPPER ${component} c)
  list(JOIN ARGN "\n" text)
  set(CPACK_DEBIAN_${c}_PACKAGE_NAME ${name} PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_FILE_NAME DEB-DEFAULT PARENT_SCOPE)
  set(CPACK_COMPONENT_${c}_DESCRIPTION "${summary}\n${text}" PARENT_SCOPE)
  set(ZUN_DEB_DOC_${c} ${name} PARENT_SCOPE)
endfunction()

zun_deb(runtime libzun0 libs "Zun component collection - shared libraries"
  "Decorated visual components (gradients, textures, hatch fills, bevelled"
  "frames, 3D text, a background, a panel, a label, an LED button, a registry"
  "entry) and the platform layer beneath them: a software device context, a"
  "component and form-layout model, controls and a per-user registry store."
  "This package holds the shared libraries.")
# A shlibs file names libzun0 for programs built against these libraries, and a trigger has
# the loader's cache rebuilt once for all packages installed together.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/cmake/debian/triggers)

zun_deb(dev libzun-dev libdevel "Zun component collection - development files"
  "The headers (<zun/zun.h>, which needs C++20), the CMake package Zun"
  "(Zun::zun and one target per library) and zun.pc, for building programs"
  "with the collection's libraries.")
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${ZUN_DEB_DEV_DEPENDS}")

zun_deb(tools zun-tools devel "Zun component collection - command-line tools"
  "zun-paint renders drawing cases to PNG, zun-view shows a form layout in a"
  "window or as a PNG, zun-layout checks and converts form layouts, zun-reg"
  "edits the per-user registry store and zun-host loads the collection's"
  "add-in as an IDE would.")
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS zun-addin)

zun_deb(addin zun-addin devel "Zun component collection - IDE add-in and help"
  "The add-in library a host loads to show the collection's Help and About"
  "commands, with the collection's help pages in /usr/share/zun/help.")
set(CPACK_DEBIAN_ADDIN_PACKAGE_SUGGESTS zun-tools)

zun_deb(qt libzun-qt0 libs "Zun component collection - Qt integration library"
  "The library that shows the collection's forms and components in Qt widgets.")
set(CPACK_COMPONENT_QT_DEPENDS runtime)
set(CPACK_DEBIAN_QT_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/cmake/debian/triggers)
zun_deb(qt_dev libzun-qt-dev libdevel "Zun component collection - Qt integration headers"
  "Headers, the CMake target Zun::qt and zun-qt.pc of the Qt integration.")
set(CPACK_COMPONENT_QT_DEV_DEPENDS qt dev)

# Every package carries its copyright file and changelog, as Debian asks.
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/package/changelog.Debian @ONLY)
set(ZUN_DEB_CHANGELOG ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz)
add_custom_command(OUTPUT ${ZUN_DEB_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/package/changelog.Debian > ${ZUN_DEB_CHANGELOG}
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.Debian COMMENT "Compressing the packages' changelog")
add_custom_target(zun_deb_changelog ALL DEPENDS ${ZUN_DEB_CHANGELOG})
# Only the components this build installs are packaged; one that is not named above would be
# packaged without a name or a description, so it is left out, with a warning.
get_cmake_property(ZUN_COMPONENTS COMPONENTS)
set(CPACK_COMPONENTS_ALL "")
foreach(component ${ZUN_COMPONENTS})
  string(TOUPPER ${component} c)
  if(NOT DEFINED ZUN_DEB_DOC_${c})
    message(WARNING "install component '${component}' has no Debian package in "
                    "ZunPackage.cmake; make package leaves it out")
    continue()
  endif()
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${ZUN_DEB_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZUN_DEB_DOC_${c}} COMPONENT ${component}
          EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
