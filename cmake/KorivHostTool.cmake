# A build step's program, built for the machine that runs the build:
#   koriv_host_tool(<target> <source folder> <cache variable> [LINKS_PRODUCT])
# sets <cache variable>_COMMAND, the command line that runs it, and
# <cache variable>_DEPENDS, what a step that runs it depends on, in the
# caller's scope. A native build builds it as one of its own targets (the
# folder sees KORIV_IN_PORTAL_BUILD). A cross build cannot run what it builds,
# so it either takes a program already built for the host (the cache
# variable) or builds the folder as a separate host project with the host's
# compiler and Qt. So does a build under the sanitizers: a build step is not
# the product under test, and runs at full speed without them.
#
# A program that links the product's own libraries (LINKS_PRODUCT) can only be
# added once they exist: a native build then leaves the folder to
# koriv_add_host_tools(), called after src/.
function(koriv_host_tool target source variable)
    cmake_parse_arguments(PARSE_ARGV 3 arg "LINKS_PRODUCT" "" "")
    if(NOT CMAKE_CROSSCOMPILING AND NOT KORIV_SANITIZE)
        if(arg_LINKS_PRODUCT)
            set_property(GLOBAL APPEND PROPERTY KORIV_LATER_HOST_TOOLS "${source}|${target}")
        else()
            set(KORIV_IN_PORTAL_BUILD ON)
            add_subdirectory(${source} ${PROJECT_BINARY_DIR}/tools/${target})
        endif()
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

# Adds the native build's LINKS_PRODUCT tools, once the product's libraries
# exist.
function(koriv_add_host_tools)
    get_property(tools GLOBAL PROPERTY KORIV_LATER_HOST_TOOLS)
    set(KORIV_IN_PORTAL_BUILD ON)
    foreach(tool IN LISTS tools)
        string(REPLACE "|" ";" parts "${tool}")
        list(GET parts 0 source)
        list(GET parts 1 target)
        add_subdirectory(${source} ${PROJECT_BINARY_DIR}/tools/${target})
    endforeach()
endfunction()
