# The organisation's addresses: reads the deployment file (one `key = value`
# line per address tile, `#` comment lines and blank lines allowed) and checks
# every address against the form its tile needs. The first fault stops with
# one line: "<file>:<line>: <key> (tile "<label>"): <rule>".
#
# The rules are the portal's own (src/addresses, plain C++), run through
# tools/addresscheck, which this step builds for the build machine, as a
# project of its own, before it runs it.
#
# In a project: include(KorivAddresses), then koriv_read_addresses(<file>),
# which sets KORIV_ADDRESS_<KEY> (SITE, WEBMAIL, ...) and KORIV_ADDRESS_KEYS in
# the caller's scope; koriv_configure_address_header(<template> <header>)
# then writes the addresses read into a C++ header. The keys are the check's:
# none is named here.
# On its own, to check a file without building:
#   cmake -DKORIV_ADDRESSES=<file> -P cmake/KorivAddresses.cmake

cmake_policy(VERSION 3.21)

set(_koriv_address_root ${CMAKE_CURRENT_LIST_DIR}/..)

# Builds the check (once per tree; later runs only see that it is up to date)
# and sets `out` to its path. A script run has no tree: it keeps one in the
# temporary directory.
function(_koriv_address_tool out)
    if(CMAKE_SCRIPT_MODE_FILE)
        set(tmp "$ENV{TMPDIR}")
        if(tmp STREQUAL "")
            set(tmp /tmp)
        endif()
        string(MD5 tag "${_koriv_address_root}")
        set(dir "${tmp}/koriv-addresscheck-$ENV{USER}-${tag}")
    else()
        set(dir "${CMAKE_BINARY_DIR}/host-addresscheck")
    endif()
    file(LOCK "${dir}.lock" GUARD FUNCTION)
    if(NOT EXISTS "${dir}/CMakeCache.txt")
        # The host's compiler, even in a cross build: none of the toolchain.
        set(options -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE= -DKORIV_WERROR=${KORIV_WERROR})
        if(CMAKE_SCRIPT_MODE_FILE)
        elseif(CMAKE_CROSSCOMPILING)
            find_program(KORIV_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
            list(APPEND options -DCMAKE_CXX_COMPILER=${KORIV_HOST_CXX})
        else()
            list(APPEND options -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -S "${_koriv_address_root}/tools/addresscheck" -B "${dir}"
                                ${options}
                        RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
        if(failed)
            file(REMOVE_RECURSE "${dir}")
            message(FATAL_ERROR " the address check could not be configured for this machine:\n${log}")
        endif()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${dir}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(failed)
        message(FATAL_ERROR " the address check could not be built for this machine:\n${log}")
    endif()
    set(${out} "${dir}/koriv-addresscheck" PARENT_SCOPE)
endfunction()

# Reads and checks `file`; sets KORIV_ADDRESS_<KEY> in the caller's scope,
# and KORIV_ADDRESS_KEYS to the keys in grid order.
# In a project, an edit of the file or of the rules makes the next build
# configure again.
function(koriv_read_addresses file)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_BINARY_DIR}" NORMALIZE)
    if(NOT CMAKE_SCRIPT_MODE_FILE)
        file(GLOB rules "${_koriv_address_root}/src/addresses/*" "${_koriv_address_root}/tools/addresscheck/*")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}" ${rules})
    endif()
    _koriv_address_tool(tool)
    execute_process(COMMAND "${tool}" "${file}" RESULT_VARIABLE failed OUTPUT_VARIABLE report)
    string(REGEX REPLACE "\n$" "" report "${report}")
    if(NOT failed EQUAL 0)
        # The leading blank keeps CMake from wrapping the line.
        message(FATAL_ERROR " ${report}")
    endif()
    # Checked addresses hold no semicolon, quote or blank: a list of lines.
    string(REPLACE "\n" ";" lines "${report}")
    set(keys "")
    foreach(line IN LISTS lines)
        string(FIND "${line}" "=" at)
        string(SUBSTRING "${line}" 0 ${at} key)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${line}" ${at} -1 value)
        string(TOUPPER ${key} upper)
        set(KORIV_ADDRESS_${upper} "${value}" PARENT_SCOPE)
        list(APPEND keys ${key})
    endforeach()
    set(KORIV_ADDRESS_KEYS ${keys} PARENT_SCOPE)
endfunction()

# Configures `template` into `header` with @KORIV_ADDRESS_ROWS@ set to one
# `{"<key>", u"<address>"},` line per address read, in grid order. Rewritten
# only when an address changes.
function(koriv_configure_address_header template header)
    set(KORIV_ADDRESS_ROWS "")
    foreach(key IN LISTS KORIV_ADDRESS_KEYS)
        string(TOUPPER ${key} upper)
        string(APPEND KORIV_ADDRESS_ROWS "    {\"${key}\", u\"${KORIV_ADDRESS_${upper}}\"},\n")
    endforeach()
    configure_file(${template} ${header} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED KORIV_ADDRESSES)
        message(FATAL_ERROR " usage: cmake -DKORIV_ADDRESSES=<file> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    koriv_read_addresses("${KORIV_ADDRESSES}")
    foreach(key IN LISTS KORIV_ADDRESS_KEYS)
        string(TOUPPER ${key} upper)
        message(STATUS "${key} = ${KORIV_ADDRESS_${upper}}")
    endforeach()
endif()
