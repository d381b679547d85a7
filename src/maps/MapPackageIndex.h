#pragma once

#include <QtGlobal>

#include <span>

namespace koriv {

// One image in the map package: its asset path, where its bytes lie in the
// file and their SHA-1 (hex).
struct MapPackageEntry
{
    const char16_t *assetPath;
    qint64 offset;
    qint64 size;
    const char *sha1;
};

// What a map package holds: its size in bytes and its images.
struct MapPackageIndex
{
    qint64 size;
    std::span<const MapPackageEntry> entries;
};

// The index of the package built along with this executable, generated at
// build time (cmake/map-package.cmake).
MapPackageIndex builtMapPackageIndex();

} // namespace koriv
