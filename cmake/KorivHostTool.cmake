# A build step's program, built for the machine that runs the build:
#   koriv_host_tool(<target> <source folder> <cache variable>)
# sets <cache variable>_COMMAND, the command line that runs it, and
# <cache variable>_DEPENDS, what a step that runs it depends on, in the
# caller's scope. A native build builds it as one of its own targets (the
# folder sees KORIV_IN_PORTAL_BUILD). A cross build cannot run what it builds,
# so it either takes a program already built for the host (the cache
# variable) or builds the folder as a separate host project with the host's
# compiler and Qt.
function(koriv_host_tool target source variable)
    if(NOT CMAKE_CROSSCOMPILING AND NOT KORIV_SANITIZE)
        set(KORIV_IN_PORTAL_BUILD ON)
        add_subdirectory(${source} ${PROJECT_BINARY_DIR}/tools/${target})
        set(${variable}_COMMAND $<TARGET_FILE:${target}> PARENT_SCOPE)
        set(${variable}_DEPENDS ${target} PARENT_SCOPE)
    elseif(${variable})
        set(${variable}_COMMAND ${${variable}} PARENT_SCOPE)
        set(${variable}_DEPENDS ${${variable}} PARENT_SCOPE)
    else()
        include(ExternalProject)
        set(dir ${PROJECT_BINARY_DIR}/host-${target})
        ExternalProject_Add(host_${target}
            SOURCE_DIR ${source}
            BINARY_DIR ${dir}
            CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
            # The host build knows nothing of the cross toolchain or its Qt.
            CMAKE_CACHE_ARGS -DCMAKE_TOOLCHAIN_FILE:FILEPATH= -DCMAKE_PREFIX_PATH:PATH=/usr
            INSTALL_COMMAND ""
            BUILD_ALWAYS ON
            BUILD_BYPRODUCTS ${dir}/${target})
        set(${variable}_COMMAND ${dir}/${target} PARENT_SCOPE)
        set(${variable}_DEPENDS host_${target} ${dir}/${target} PARENT_SCOPE)
    endif()
endfunction()
