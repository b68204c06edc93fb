# cmake -DSOURCES=a.cpp;b.cpp -DOUTPUT=file.cpp -DHEADER=dir/Registration.h
#       -DFUNCTION=ns::Name -DMACRO=ZUN_REGISTER_CLASS -DANCHOR=zun_class_anchor_
#       [-DBENEATH=ns::Other;...] -P RegistrationCall.cmake
# Writes a library's registration call: it calls the registration calls of the libraries
# beneath, then the anchor of every registration the library's sources make with MACRO (a line
# that starts with it). Calling an anchor links its unit, so a program calling FUNCTION links
# every unit that registers something, and nothing else of the library.
set(names "")
foreach(src ${SOURCES})
  file(STRINGS "${src}" lines REGEX "^[ \t]*${MACRO}\\([ \t]*[A-Za-z_][A-Za-z0-9_]*")
  foreach(line ${lines})
    string(REGEX MATCH "${MACRO}\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)" _ "${line}")
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
endforeach()
list(SORT names)

# "a::b::F" declared as "namespace a::b { void F(); }".
function(declare qualified out)
  string(REGEX MATCH "^(.*)::([^:]+)$" _ "${qualified}")
  set(${out} "namespace ${CMAKE_MATCH_1} {\nvoid ${CMAKE_MATCH_2}();\n}\n" PARENT_SCOPE)
endfunction()

set(text "// Generated from the library's sources by RegistrationCall.cmake; do not edit.\n")
string(APPEND text "#include \"${HEADER}\"\n\n")
foreach(call ${BENEATH})
  declare(${call} decl)
  string(APPEND text "${decl}")
endforeach()
string(APPEND text "extern \"C\" {\n")
foreach(n ${names})
  string(APPEND text "void ${ANCHOR}${n}();\n")
endforeach()
string(APPEND text "}\n\n")
string(REGEX MATCH "^(.*)::([^:]+)$" _ "${FUNCTION}")
string(APPEND text "namespace ${CMAKE_MATCH_1} {\nvoid ${CMAKE_MATCH_2}() {\n")
foreach(call ${BENEATH})
  string(APPEND text "  ::${call}();\n")
endforeach()
foreach(n ${names})
  string(APPEND text "  ${ANCHOR}${n}();\n")
endforeach()
string(APPEND text "}\n}  // namespace ${CMAKE_MATCH_1}\n")

file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
