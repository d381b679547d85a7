#pragma once

// Not part of the product's interface: tile sources with other settings, or
// over another package, for tests and the benchmark. It may change without
// notice.

#include "BuiltTilePackage.h"
#include "PackageTileSource.h"
#include "TilePackage.h"

#include <memory>

namespace koriv {

struct Q_AUTOTEST_EXPORT PackageTileSourceTestAccess
{
    using Options = PackageTileSource::Options;

    // The package built with this executable, with other settings.
    static std::unique_ptr<PackageTileSource> built(const Options &options)
    {
        const BuiltTilePackage package = builtTilePackage();
        return std::unique_ptr<PackageTileSource>(
            new PackageTileSource(builtTilePackagePath(), package.indexSha1, package.size, options, nullptr));
    }
    // Any well-formed package at `path`, such as one the tiler made apart.
    static std::unique_ptr<PackageTileSource> at(const QString &path, const Options &options = {})
    {
        return std::unique_ptr<PackageTileSource>(new PackageTileSource(path, {}, 0, options, nullptr));
    }
    // Whether every tile asked for has ended: nothing waits for a decoder or
    // is being decoded, and every result has been received.
    static bool isIdle(const PackageTileSource &source) { return source.isIdle(); }
};

} // namespace koriv
