# Cross-compiles the program for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix),
# or for 32-bit Windows where cmake/mingw-w64-i686.cmake sets the triple first. The POSIX-threads
# variant of the compiler gives std::thread and std::mutex; the C and C++ runtimes and
# winpthreads are linked statically, so lember.exe and the test programs need no DLL beside them.
# Use: cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
if(NOT LEMBER_MINGW_TRIPLE)
    set(CMAKE_SYSTEM_PROCESSOR x86_64)
    set(LEMBER_MINGW_TRIPLE x86_64-w64-mingw32)
endif()

set(CMAKE_C_COMPILER ${LEMBER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LEMBER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LEMBER_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LEMBER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
