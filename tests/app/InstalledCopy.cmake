# Installs the build into a fresh prefix, checks the installed layout, and starts the probe from
# that copy's bin/ folder with a working directory elsewhere.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROBE=... -DAPP_ID=... -DVERSION=... -P InstalledCopy.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file
        bin/lember
        lib/lember/sdl-sound.so
        share/applications/${APP_ID}.desktop
        share/metainfo/${APP_ID}.metainfo.xml
        share/icons/hicolor/scalable/apps/${APP_ID}.svg
        share/icons/hicolor/48x48/apps/${APP_ID}.png
        share/lember/fonts/LiberationSerif-Bold.ttf
        share/lember/fonts/tahoma.ttf
        share/lember/sounds/1z1.wav
        share/lember/sounds/1z60.wav
        share/lember/sounds/1Error.wav
        share/lember/sounds/1Error2.wav
        share/doc/lember/LICENSE
        share/doc/lember/copyright)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The desktop files name the program, its id and the version the program itself shows.
file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop entry)
foreach(pair "metainfo;<release version=\"${VERSION}\"" "metainfo;<id>${APP_ID}</id>"
        "metainfo;<binary>lember</binary>" "entry;\nName=Лэмбэр\n" "entry;\nExec=lember\n"
        "entry;\nIcon=${APP_ID}\n")
    list(GET pair 0 file)
    list(GET pair 1 expected)
    string(FIND "${${file}}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the installed ${file} lacks ${expected}")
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

# The same copy under a folder whose name holds a byte that is not UTF-8 (Latin-1's "é"), as a
# user's folder made under another locale may.
execute_process(COMMAND sh -c "mkdir -p \"$1\" && folder=\"$1/$(printf 'caf\\351')\" && rm -rf \"$folder\" &&
                               cp -a \"$2\" \"$folder\" && cd \"$3\" && \"$folder/bin/$4\""
                        sh ${PREFIX}-latin1 ${PREFIX} ${elsewhere} ${probe_name}
                RESULT_VARIABLE result)
file(REMOVE_RECURSE ${PREFIX}-latin1)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the copy under a path that is not UTF-8 did not find its data: ${result}")
endif()
