# Builds the help folder: copies the pages of SOURCE into OUTPUT and renders the drawing cases
# of SOURCE/pictures.cases with PAINT (zun-paint) into OUTPUT/pictures, so that the pictures
# always show what the library draws. Run with cmake -P.
foreach(var SOURCE OUTPUT PAINT STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildHelp.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
file(GLOB pages ${SOURCE}/*.html ${SOURCE}/*.css)
file(COPY ${pages} DESTINATION ${OUTPUT})
execute_process(COMMAND ${PAINT} ${SOURCE}/pictures.cases ${OUTPUT}/pictures
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zun-paint could not render the help's pictures (${rc})")
endif()
# zun-paint leaves the rectangle of each frame case beside its picture; the help needs none.
file(GLOB side_files ${OUTPUT}/pictures/*.rect)
if(side_files)
  file(REMOVE ${side_files})
endif()
file(TOUCH ${STAMP})
