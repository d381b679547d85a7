#pragma once

#include <QtGlobal>

namespace koriv {

// The size and SHA-256 (hex) of the map package built along with this
// executable, recorded at build time (cmake/map-package-digest.cmake).
extern const qint64 builtMapPackageSize;
extern const char builtMapPackageSha256[];

} // namespace koriv
