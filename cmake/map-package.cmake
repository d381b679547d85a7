# Packs the map images: writes them one after another, unchanged, to PACKAGE,
# and writes INDEX, a C++ source with the package's size and each image's asset
# path, place and SHA-1. IMAGES names a file that lists the images, one a line.
file(STRINGS "${IMAGES}" images)
set(offset 0)
set(rows "")
foreach(image IN LISTS images)
    get_filename_component(name "${image}" NAME)
    file(SIZE "${image}" size)
    file(SHA1 "${image}" sha1)
    string(APPEND rows "    {u\"images/${name}\", ${offset}, ${size}, \"${sha1}\"},\n")
    math(EXPR offset "${offset} + ${size}")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E cat ${images} OUTPUT_FILE "${PACKAGE}" RESULT_VARIABLE result)
file(SIZE "${PACKAGE}" written)
if(NOT result EQUAL 0 OR NOT written EQUAL offset)
    message(FATAL_ERROR "cannot write ${PACKAGE} (${result}, ${written} of ${offset} bytes)")
endif()

file(WRITE "${INDEX}" "// Generated with ${PACKAGE}.
#include \"maps/MapPackageIndex.h\"

namespace koriv {

namespace {

const MapPackageEntry entries[] = {
${rows}};

} // namespace

MapPackageIndex builtMapPackageIndex()
{
    return {${offset}, entries};
}

} // namespace koriv
")
