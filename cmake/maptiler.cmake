# Provides the map tiler for the build machine:
#   KORIV_MAPTILER_COMMAND   the command line that runs it
#   KORIV_MAPTILER_DEPENDS   what a step that runs it depends on
# A native build builds it as one of its own targets. A cross build cannot run
# what it builds, so it either takes a tiler already built for the host
# (KORIV_MAPTILER) or builds tools/maptiler as a separate host project with
# the host's compiler and Qt.
set(KORIV_MAPTILER "" CACHE FILEPATH "A map tiler built for the build machine (cross builds only)")
set(maptiler_source ${PROJECT_SOURCE_DIR}/tools/maptiler)
if(NOT CMAKE_CROSSCOMPILING)
    set(KORIV_IN_PORTAL_BUILD ON)
    add_subdirectory(${maptiler_source} ${PROJECT_BINARY_DIR}/tools/maptiler)
    set(KORIV_MAPTILER_COMMAND $<TARGET_FILE:maptiler>)
    set(KORIV_MAPTILER_DEPENDS maptiler)
elseif(KORIV_MAPTILER)
    set(KORIV_MAPTILER_COMMAND ${KORIV_MAPTILER})
    set(KORIV_MAPTILER_DEPENDS ${KORIV_MAPTILER})
else()
    include(ExternalProject)
    set(host_tiler_dir ${PROJECT_BINARY_DIR}/host-maptiler)
    ExternalProject_Add(host_maptiler
        SOURCE_DIR ${maptiler_source}
        BINARY_DIR ${host_tiler_dir}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        # The host build knows nothing of the cross toolchain or its Qt.
        CMAKE_CACHE_ARGS -DCMAKE_TOOLCHAIN_FILE:FILEPATH= -DCMAKE_PREFIX_PATH:PATH=/usr
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${host_tiler_dir}/maptiler)
    set(KORIV_MAPTILER_COMMAND ${host_tiler_dir}/maptiler)
    set(KORIV_MAPTILER_DEPENDS host_maptiler ${host_tiler_dir}/maptiler)
endif()
