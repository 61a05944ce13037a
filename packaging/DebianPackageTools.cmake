# Read by cpack before it makes each package. The Debian package's dependencies are read from the
# libraries that the program and its sound module link, by dpkg-shlibdeps (from dpkg-dev) with the
# help of file. Without dpkg-shlibdeps cpack would quietly name no library at all, so that the
# package depended on what the build machine had installed; it stops with a sentence instead.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(LEMBER_SHLIBDEPS_TOOL dpkg-shlibdeps NO_CACHE)
    find_program(LEMBER_FILE_TOOL file NO_CACHE)
    if(NOT LEMBER_SHLIBDEPS_TOOL OR NOT LEMBER_FILE_TOOL)
        message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps and file to list the "
                            "libraries it depends on: install them with tools/deps.sh dpkg-dev file")
    endif()
endif()
