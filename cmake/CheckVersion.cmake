# cmake -DTOOL=path -DNAME=tool -DVERSION=x.y.z -P CheckVersion.cmake
# Fails unless `TOOL --version` exits 0 having printed exactly "NAME VERSION".
execute_process(COMMAND ${TOOL} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "${NAME} ${VERSION}\n")
  message(FATAL_ERROR "${NAME} --version: exit ${rc}, printed '${out}' '${err}', "
                      "expected '${NAME} ${VERSION}'")
endif()
