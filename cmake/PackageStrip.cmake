# Run by CPack on the staged packages, before they are built: the tools and libraries lose the
# run path that lets a moved prefix find its libraries, which /usr does not need (and Debian
# does not allow), and zun.pc loses the same path for the programs built with it.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(f ${staged})
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    file(RPATH_REMOVE FILE "${f}")
  elseif(f MATCHES "/pkgconfig/[^/]+\\.pc$")
    file(READ "${f}" pc)
    string(REGEX REPLACE " -Wl,-rpath,[^ \n]*" "" pc "${pc}")
    file(WRITE "${f}" "${pc}")
  endif()
endforeach()
