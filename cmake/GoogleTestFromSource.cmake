# GoogleTest compiled from Debian's source package (googletest, in /usr/src/googletest) by the
# build's own compiler, for the cross builds that have no GoogleTest of their own (MinGW-w64,
# emscripten). Included from their tests' folder; its targets are gtest and gtest_main.
set(LEMBER_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
if(NOT EXISTS ${LEMBER_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest source not found in ${LEMBER_GOOGLETEST_SOURCE}: "
                        "install the Debian package googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
# The browser's build has no threads.
if(LEMBER_WEB)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${LEMBER_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest is not this project's code: its own warnings are not ours to fail on.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
