# Reads packaging/icons/sizes.txt, the one list of the application icon's
# sizes: KORIV_ICON_SIZES holds every size, KORIV_WINDOW_ICON_SIZES those of
# the window icon and the Windows .ico.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icons/sizes.txt)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/icons/sizes.txt koriv_icon_lines REGEX "^[0-9]")
set(KORIV_ICON_SIZES)
set(KORIV_WINDOW_ICON_SIZES)
foreach(line IN LISTS koriv_icon_lines)
    if(NOT line MATCHES "^([0-9]+)( +window)? *$")
        message(FATAL_ERROR "packaging/icons/sizes.txt: cannot read \"${line}\"")
    endif()
    list(APPEND KORIV_ICON_SIZES ${CMAKE_MATCH_1})
    if(CMAKE_MATCH_2)
        list(APPEND KORIV_WINDOW_ICON_SIZES ${CMAKE_MATCH_1})
    endif()
endforeach()
unset(koriv_icon_lines)
