# The compiler warnings for the project's own targets.
#
# Included by a project's top-level CMakeLists.txt before it adds its targets:
# the options apply to the targets that directory and those below it add,
# never to Qt, whose imported targets hand their headers to the compiler as
# system headers (-isystem), so nothing in Qt's headers is reported or fails
# the build.
#
# KORIV_WERROR makes every warning in our code an error. The builds that CI
# runs (make test: Linux Release, the sanitizer build and the Windows cross
# build) turn it on; a plain configure leaves it off, so that a newer compiler
# on someone's machine, with warnings this one lacks, still builds the portal.
option(KORIV_WERROR "Treat warnings in the project's own code as errors" OFF)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(KORIV_WARNING_OPTIONS -Wall -Wextra -Wpedantic)
    if(KORIV_WERROR)
        list(APPEND KORIV_WARNING_OPTIONS -Werror)
    endif()
elseif(MSVC)
    set(KORIV_WARNING_OPTIONS /W4)
    if(KORIV_WERROR)
        list(APPEND KORIV_WARNING_OPTIONS /WX)
    endif()
endif()
add_compile_options(${KORIV_WARNING_OPTIONS})
