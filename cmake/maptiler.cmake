# Provides the map tiler for the build machine:
#   KORIV_MAPTILER_COMMAND   the command line that runs it
#   KORIV_MAPTILER_DEPENDS   what a step that runs it depends on
#   KORIV_BUILD_MAPTILER     whether tools/maptiler is one of this build's own
#                            targets (the top-level CMakeLists.txt adds it)
# A native build builds it as one of its own targets, over the portal's own
# koriv_tiles. A cross build cannot run what it builds, so it either takes a
# tiler already built for the host (KORIV_MAPTILER) or builds tools/maptiler
# as a separate host project with the host's compiler and Qt. So does a build
# under the sanitizers: the tiler is a build step, not the product under
# test, and runs at full speed without them.
set(KORIV_MAPTILER "" CACHE FILEPATH "A map tiler built for the build machine (cross and sanitizer builds only)")
set(maptiler_source ${PROJECT_SOURCE_DIR}/tools/maptiler)
set(KORIV_BUILD_MAPTILER OFF)
if(NOT CMAKE_CROSSCOMPILING AND NOT KORIV_SANITIZE)
    set(KORIV_BUILD_MAPTILER ON)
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
