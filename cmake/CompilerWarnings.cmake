# The warnings every target of the project is built with, chosen by compiler: GCC and Clang take
# -Wall -Wextra -Wpedantic, MSVC its level 4 with strict standard conformance. With LEMBER_WERROR
# each compiler treats them as errors (-Werror, /WX).
if(MSVC)
    add_compile_options(/W4 /permissive-)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wpedantic)
else()
    message(WARNING "No warning options known for ${CMAKE_CXX_COMPILER_ID}; building with its defaults")
endif()
set(CMAKE_COMPILE_WARNING_AS_ERROR ${LEMBER_WERROR})
