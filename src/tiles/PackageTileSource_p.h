#pragma once

// Not part of the product's interface: tile sources with other settings, or
// over another package, for tests and the benchmark. It may change without
// notice.

#include "BuiltTilePackage.h"
#include "PackageTileSource.h"
#include "TilePackage.h"

#include <QEventLoop>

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
    // Opens the package as a view's first question does, and waits until
    // the source knows its maps (the package open, or refused).
    static void waitForMaps(const PackageTileSource &source)
    {
        QEventLoop loop;
        QObject::connect(&source, &TileSource::mapsKnown, &loop, &QEventLoop::quit);
        source.openPackage();
        if (!source.knowsMaps())
            loop.exec();
    }
    // Whether `key` failed for the moment and waits to be read again.
    static bool waitsForRetry(const PackageTileSource &source, const TileKey &key)
    {
        return source.m_retries.contains(key);
    }
};

} // namespace koriv
