# cmake -DFILE=<program or library> -DFORBIDDEN=<regex> -P NeededLibraries.cmake
# Fails when FILE loads, itself or through the libraries it loads, a library whose line in ldd's
# listing matches FORBIDDEN.
execute_process(COMMAND ldd ${FILE} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd cannot list the libraries of ${FILE}")
endif()
string(REGEX MATCHALL "[^\n]*(${FORBIDDEN})[^\n]*" found "${listing}")
if(found)
  message(FATAL_ERROR "${FILE} loads libraries it does not use:\n${found}")
endif()
message(STATUS "${FILE}: nothing matching ${FORBIDDEN}")
