# The program starts without SDL: no library it is linked with, directly or through another,
# is SDL's. Its sound module brings SDL when the first sound is needed.
#   cmake -DPROGRAM=... -P NoSdlAtStart.cmake
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT libraries MATCHES "libQt6Core")
    message(FATAL_ERROR "ldd cannot list the libraries of ${PROGRAM}: ${result}\n${libraries}")
endif()
if(libraries MATCHES "libSDL")
    message(FATAL_ERROR "the program is linked with SDL:\n${libraries}")
endif()
