# Provides the map tiler for the build machine (see KorivHostTool.cmake):
#   KORIV_MAPTILER_COMMAND   the command line that runs it
#   KORIV_MAPTILER_DEPENDS   what a step that runs it depends on
# It links the portal's own koriv_tiles and koriv_catalogue.
include(${CMAKE_CURRENT_LIST_DIR}/KorivHostTool.cmake)
set(KORIV_MAPTILER "" CACHE FILEPATH "A map tiler built for the build machine (cross and sanitizer builds only)")
koriv_host_tool(maptiler ${PROJECT_SOURCE_DIR}/tools/maptiler KORIV_MAPTILER LINKS_PRODUCT)
