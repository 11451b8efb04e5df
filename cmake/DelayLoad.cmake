# Import libraries that load their DLL at the first call instead of at
# start-up. Windows does not protect these DLLs as known DLLs, so the
# loader would look beside the program first, where a planted copy would
# run; by the first call the program has limited the search to the system
# folder (wWinMain's first line). Made at configure time from the
# toolchain's own import libraries.
find_program(ZELKORA_DLLTOOL NAMES ${CMAKE_CXX_COMPILER_TARGET}-dlltool x86_64-w64-mingw32-dlltool REQUIRED)

# zelkora_delay_load(OUT_VARIABLE name...): OUT_VARIABLE lists the
# libraries to link in place of the names.
function(zelkora_delay_load out)
  set(libraries)
  set(folder ${CMAKE_BINARY_DIR}/delayload)
  file(MAKE_DIRECTORY ${folder})
  foreach(name IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${name}.a
                    OUTPUT_VARIABLE import OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_NM} -g --defined-only ${import}
                    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "__imp_[A-Za-z0-9_@]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE "^__imp_" "")
    list(REMOVE_DUPLICATES imports)
    if(NOT imports)
      message(FATAL_ERROR "no functions in ${import}")
    endif()
    list(JOIN imports "\n" exports)
    file(WRITE ${folder}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${ZELKORA_DLLTOOL} --input-def ${folder}/${name}.def
                            --output-delaylib ${folder}/lib${name}_delay.a COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND libraries ${folder}/lib${name}_delay.a)
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()
