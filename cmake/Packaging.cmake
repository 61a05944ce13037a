# A Debian package of the installed layout: the program in bin/, its data in share/lember/, the
# desktop entry, metainfo and icons under share/. `cpack -G DEB` in the build folder makes it.
set(CPACK_PACKAGE_NAME lember)
set(CPACK_PACKAGE_VENDOR "Lember developers")
set(CPACK_PACKAGE_CONTACT "Lember developers <dev@lember.invalid>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A picture-book trainer for the 60 letters of the Kabardian Cyrillic alphabet. In learning \
mode every letter button shows the letter's card and speaks the letter; in test mode the program \
shows a picture, speaks a letter and counts right and wrong answers.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lember)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links (Qt, SDL) become the package's dependencies.
# CPack needs dpkg-shlibdeps and the file utility for that; without them the list below names
# them by hand.
find_program(LEMBER_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(LEMBER_FILE_UTILITY file)
if(LEMBER_DPKG_SHLIBDEPS AND LEMBER_FILE_UTILITY)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libsdl2-2.0-0 (>= 2.26)")
endif()

include(CPack)
