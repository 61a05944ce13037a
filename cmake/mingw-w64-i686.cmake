# Cross-compiles the program for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686-posix).
# The least processor is one with SSE2 (Pentium 4, Athlon 64), and floating point is done in SSE2
# registers, as on 64-bit Windows, rather than in the x87 unit: the drawing's rounding then comes
# out the same on both. The compiler realigns the stack where Windows calls in with SSE enabled.
# Use: cmake -S . -B build-windows-x86 --toolchain cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(LEMBER_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-march=pentium4 -mtune=generic -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-march=pentium4 -mtune=generic -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
