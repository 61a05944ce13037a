# Makes the Debian package from the build and checks that it holds the program, its sound module,
# its data and its desktop files under /usr, and that it depends on the libraries the program and
# the module need.
#   cmake -DCPACK=... -DBUILD_DIR=... -DOUT_DIR=... -DAPP_ID=... -P DebianPackage.cmake
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${OUT_DIR}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${result}")
endif()
file(GLOB packages ${OUT_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${packages}")
endif()
execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot read ${packages}")
endif()
foreach(file
        ./usr/bin/lember
        ./usr/share/applications/${APP_ID}.desktop
        ./usr/share/metainfo/${APP_ID}.metainfo.xml
        ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
        ./usr/share/lember/fonts/tahoma.ttf
        ./usr/share/lember/sounds/1z60.wav
        ./usr/lib/lember/sdl-sound.so
        ./usr/share/doc/lember/copyright)
    string(FIND "${contents}" " ${file}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not in the package: ${file}")
    endif()
endforeach()
execute_process(COMMAND dpkg-deb --field ${packages} Depends OUTPUT_VARIABLE depends)
foreach(library libc6 libqt6widgets6 libsdl2)
    string(FIND "${depends}" ${library} at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package does not depend on ${library}: ${depends}")
    endif()
endforeach()
