# cmake -DMSGFMT=... -DSOURCE=x.po -DOUTPUT=x.mo -P CompileCatalogue.cmake
# Runs msgfmt without its warning about each \r: the texts keep the line
# breaks that Windows controls want.
execute_process(COMMAND ${MSGFMT} --check-format --check-header -o ${OUTPUT} ${SOURCE}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
string(REGEX REPLACE "[^\n]*should not contain the '\\\\r' escape sequence\n" "" errors "${errors}")
if(errors)
  message("${errors}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msgfmt failed on ${SOURCE}")
endif()
