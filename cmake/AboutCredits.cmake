# The About box's credits belong to whoever deploys the program; nobody is named by default. Both
# window layers (ui/ and win32/) read them from generated/ui/AboutCredits.h.
set(LEMBER_SUPERVISOR "" CACHE STRING "Full name of the supervisor credited in the About box")
set(LEMBER_AUTHOR1 "" CACHE STRING "Full name of the first author credited in the About box")
set(LEMBER_AUTHOR2 "" CACHE STRING "Full name of the second author credited in the About box")
set(LEMBER_CONTACT "" CACHE STRING "Contact e-mail address shown in the About box")
foreach(credit LEMBER_SUPERVISOR LEMBER_AUTHOR1 LEMBER_AUTHOR2 LEMBER_CONTACT)
    string(REPLACE "\\" "\\\\" text "${${credit}}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REGEX REPLACE "[\r\n]" " " text "${text}")
    set(${credit}_TEXT "${text}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/ui/AboutCredits.h.in
               ${PROJECT_BINARY_DIR}/generated/ui/AboutCredits.h @ONLY)
