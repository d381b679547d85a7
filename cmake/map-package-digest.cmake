# Writes OUTPUT, a C++ source that records the size and SHA-256 of the map
# package PACKAGE, so that the portal recognises the package it was built with.
file(SIZE "${PACKAGE}" size)
file(SHA256 "${PACKAGE}" sha256)
file(WRITE "${OUTPUT}" "// Generated from ${PACKAGE} when it was built.
#include \"maps/MapPackageDigest.h\"

namespace koriv {

const qint64 builtMapPackageSize = ${size};
const char builtMapPackageSha256[] = \"${sha256}\";

} // namespace koriv
")
