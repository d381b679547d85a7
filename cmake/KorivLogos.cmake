# The tile logos, pre-decoded at build time as the maps are tiled: every
# images/KorivLogo*.png, and its @2x copy, goes through tools/predecode on the
# build machine into the pixels the portal draws (see src/ui/PredecodedImage.h).
#
#   koriv_add_predecoded_logos(<target>)
#
# puts them into the target's resources under their PNG's asset path
# (":/predecoded/images/KorivLogoSite.png"). The ones drawn at 100 % are stored
# uncompressed, so that the pixmaps draw from the program's own bytes and
# start-up decodes nothing; the @2x copies, read only on screens scaled above
# 100 %, are stored compressed and cost a 100 % screen nothing.
#
# The pre-decoder runs on the build machine (see KorivHostTool.cmake), so that
# a Windows build ships the very bytes a Linux build does.
set(KORIV_PREDECODE "" CACHE FILEPATH "A logo pre-decoder built for the build machine (cross builds only)")
include(${CMAKE_CURRENT_LIST_DIR}/KorivHostTool.cmake)
koriv_host_tool(predecode ${PROJECT_SOURCE_DIR}/tools/predecode KORIV_PREDECODE)

function(koriv_add_predecoded_logos target)
    file(GLOB pngs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/images/KorivLogo*.png)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/predecoded)
    set(single "")
    set(double "")
    foreach(png IN LISTS pngs)
        cmake_path(GET png STEM name)
        set(out ${dir}/${name}.argb32)
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${KORIV_PREDECODE_COMMAND} ${dir} ${png}
            DEPENDS ${png} ${KORIV_PREDECODE_DEPENDS}
            COMMENT "Pre-decoding ${name}.png"
            VERBATIM)
        set_source_files_properties(${out} PROPERTIES QT_RESOURCE_ALIAS images/${name}.png)
        if(name MATCHES "@2x$")
            list(APPEND double ${out})
        else()
            list(APPEND single ${out})
        endif()
    endforeach()
    qt_add_resources(${target} "logos" PREFIX "/predecoded" OPTIONS --no-compress FILES ${single})
    qt_add_resources(${target} "double_logos" PREFIX "/predecoded" FILES ${double})
endfunction()
