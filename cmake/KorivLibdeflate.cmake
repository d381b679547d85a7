# libdeflate, which inflates map tiles straight into their own memory (see
# src/tiles/TileCodec.h), as the imported target `libdeflate`. Debian's
# libdeflate-dev on Linux; a cross build for Windows is handed the static
# library built for it (scripts/build-libdeflate-windows.sh) through
# LIBDEFLATE_INCLUDE_DIR and LIBDEFLATE_LIBRARY.
if(NOT TARGET libdeflate)
    find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
    find_library(LIBDEFLATE_LIBRARY NAMES deflate REQUIRED)
    add_library(libdeflate UNKNOWN IMPORTED)
    set_target_properties(libdeflate PROPERTIES
        IMPORTED_LOCATION ${LIBDEFLATE_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${LIBDEFLATE_INCLUDE_DIR})
endif()
