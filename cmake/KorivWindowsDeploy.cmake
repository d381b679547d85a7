# Deploys a Windows executable without windeployqt (itself a Windows program,
# so of no use when cross-compiling): the Qt plugins it loads at run time go
# into their folders beside it, then every DLL that the executable and those
# plugins import, found by reading their import tables with objdump, is copied
# next to it. DLLs that Windows itself provides are not found in the search
# folders and stay behind.
#
#   koriv_deploy_windows_runtime(TARGET <exe> DESTINATION <dir> PLUGINS <target>...)

function(koriv_deploy_windows_runtime)
    cmake_parse_arguments(ARG "" "TARGET;DESTINATION" "PLUGINS" ${ARGN})

    set(plugin_files)
    foreach(plugin IN LISTS ARG_PLUGINS)
        get_target_property(type ${plugin} QT_PLUGIN_TYPE)
        install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${ARG_DESTINATION}/${type})
        list(APPEND plugin_files $<TARGET_FILE:${plugin}>)
    endforeach()

    # Where the imported DLLs live: Qt's bin folder and the compiler's runtime.
    set(search_dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
    if(MINGW)
        foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            get_filename_component(dir ${path} DIRECTORY)
            list(APPEND search_dirs ${dir})
        endforeach()
        list(REMOVE_DUPLICATES search_dirs)
    endif()

    # objdump reads the import tables on any host; MSVC builds leave the tool
    # to CMake, which picks dumpbin.
    set(tool_setup "set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)")
    if(CMAKE_OBJDUMP)
        string(APPEND tool_setup "
            set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
            set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")")
    endif()

    install(CODE "
        ${tool_setup}
        file(GET_RUNTIME_DEPENDENCIES
            EXECUTABLES \"$<TARGET_FILE:${ARG_TARGET}>\"
            MODULES ${plugin_files}
            DIRECTORIES ${search_dirs}
            PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\"
            RESOLVED_DEPENDENCIES_VAR koriv_dlls
            UNRESOLVED_DEPENDENCIES_VAR koriv_system_dlls)
        file(INSTALL \${koriv_dlls}
             DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}\")
        list(JOIN koriv_system_dlls \" \" koriv_system_dlls)
        message(STATUS \"Provided by Windows: \${koriv_system_dlls}\")
    ")
endfunction()
