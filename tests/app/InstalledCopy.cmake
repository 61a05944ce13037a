# Installs the build into a fresh prefix, checks the installed layout, and starts the probe from
# that copy's bin/ folder with a working directory elsewhere.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROBE=... -DAPP_ID=... -P InstalledCopy.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file
        bin/lember
        share/applications/${APP_ID}.desktop
        share/metainfo/${APP_ID}.metainfo.xml
        share/icons/hicolor/scalable/apps/${APP_ID}.svg
        share/icons/hicolor/48x48/apps/${APP_ID}.png
        share/lember/fonts/LiberationSerif-Bold.ttf
        share/lember/fonts/tahoma.ttf
        share/lember/sounds/1z1.wav
        share/lember/sounds/1z60.wav
        share/lember/sounds/1Error.wav
        share/lember/sounds/1Error2.wav)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

get_filename_component(probe_name ${PROBE} NAME)
file(COPY ${PROBE} DESTINATION ${PREFIX}/bin)
set(elsewhere ${PREFIX}-elsewhere)
file(REMOVE_RECURSE ${elsewhere})
file(MAKE_DIRECTORY ${elsewhere})
execute_process(COMMAND ${PREFIX}/bin/${probe_name}
                WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed copy did not find its data: ${result}")
endif()
