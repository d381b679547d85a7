# Deploys a Windows executable without windeployqt (itself a Windows program,
# so of no use when cross-compiling): the Qt plugins it loads at run time go
# into their folders beside it, then every DLL that the executable and those
# plugins import, found by reading their import tables with objdump, is copied
# next to it. DLLs that Windows itself provides are not found in the search
# folders and stay behind. Last, every .exe and .dll of the folder is stripped
# and, given a SIGN command, signed (so the installers, which install again
# on their own, get the same files).
#
#   koriv_deploy_windows_runtime(TARGET <exe> DESTINATION <dir> PLUGINS <target>...
#                                [SIGN <command>...])

function(koriv_deploy_windows_runtime)
    cmake_parse_arguments(ARG "" "TARGET;DESTINATION" "PLUGINS;SIGN" ${ARGN})

    set(plugin_files)
    foreach(plugin IN LISTS ARG_PLUGINS)
        get_target_property(type ${plugin} QT_PLUGIN_TYPE)
        install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${ARG_DESTINATION}/${type})
        list(APPEND plugin_files $<TARGET_FILE:${plugin}>)
    endforeach()

    # Where the imported DLLs live: Qt's and the compiler's runtime folders.
    set(search_dirs $<TARGET_FILE_DIR:Qt6::Core>)
    if(MINGW)
        foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            get_filename_component(dir ${path} DIRECTORY)
            list(APPEND search_dirs ${dir})
        endforeach()
        list(REMOVE_DUPLICATES search_dirs)
    endif()

    install(CODE "
        include(\"${CMAKE_CURRENT_FUNCTION_LIST_FILE}\")
        koriv_install_imported_dlls(
            EXECUTABLE \"$<TARGET_FILE:${ARG_TARGET}>\"
            MODULES \"${plugin_files}\"
            DIRECTORIES \"${search_dirs}\"
            OBJDUMP \"${CMAKE_OBJDUMP}\"
            DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}\"
            WORK_DIR \"${CMAKE_CURRENT_BINARY_DIR}/deploy-dlls\")
        koriv_finish_windows_binaries(
            DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}\"
            STRIP \"${CMAKE_STRIP}\"
            SIGN \"${ARG_SIGN}\")
    ")
endfunction()

# At install time: strips every .exe and .dll under DIRECTORY (the runtime
# DLLs come with their symbols and debug sections, libstdc++ 22 MB of them),
# then signs them all with one run of the SIGN command.
function(koriv_finish_windows_binaries)
    cmake_parse_arguments(ARG "" "DIRECTORY;STRIP" "SIGN" ${ARGN})
    file(GLOB_RECURSE binaries "${ARG_DIRECTORY}/*.exe" "${ARG_DIRECTORY}/*.dll")
    foreach(binary IN LISTS binaries)
        execute_process(COMMAND "${ARG_STRIP}" --strip-all "${binary}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    if(ARG_SIGN)
        execute_process(COMMAND ${ARG_SIGN} ${binaries} COMMAND_ERROR_IS_FATAL ANY)
        list(LENGTH binaries count)
        message(STATUS "Signed: ${count} files")
    endif()
endfunction()

# At install time: resolves and copies the DLLs. Windows matches DLL names
# without regard to case and CMake looks them up in lower case, so the search
# goes through a folder of lower-case links to the DLLs of the search folders.
function(koriv_install_imported_dlls)
    cmake_parse_arguments(ARG "" "EXECUTABLE;OBJDUMP;DESTINATION;WORK_DIR" "MODULES;DIRECTORIES" ${ARGN})

    file(REMOVE_RECURSE "${ARG_WORK_DIR}")
    file(MAKE_DIRECTORY "${ARG_WORK_DIR}")
    foreach(dir IN LISTS ARG_DIRECTORIES)
        file(GLOB dlls "${dir}/*.dll")
        foreach(dll IN LISTS dlls)
            get_filename_component(name "${dll}" NAME)
            string(TOLOWER "${name}" name)
            if(NOT EXISTS "${ARG_WORK_DIR}/${name}")
                file(CREATE_LINK "${dll}" "${ARG_WORK_DIR}/${name}" SYMBOLIC)
            endif()
        endforeach()
    endforeach()

    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    if(ARG_OBJDUMP)
        set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
        set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${ARG_OBJDUMP}")
    endif()
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES "${ARG_EXECUTABLE}"
        MODULES ${ARG_MODULES}
        DIRECTORIES "${ARG_WORK_DIR}"
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
        RESOLVED_DEPENDENCIES_VAR resolved
        UNRESOLVED_DEPENDENCIES_VAR unresolved)
    foreach(link IN LISTS resolved)
        file(REAL_PATH "${link}" dll)
        file(INSTALL "${dll}" DESTINATION "${ARG_DESTINATION}")
    endforeach()
    list(JOIN unresolved " " unresolved)
    message(STATUS "Provided by Windows: ${unresolved}")
endfunction()
