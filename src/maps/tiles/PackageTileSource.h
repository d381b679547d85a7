#pragma once

#include "TileCache.h"
#include "TileSource.h"

#include <QHash>
#include <QSet>
#include <QThreadPool>

#include <memory>

namespace koriv {

class TileMemory;
class TilePackage;

// The map tiles of a tile package (see TilePackage), decoded on a thread
// pool of the source's own and kept in a TileCache: the tiles some requester
// wants are held as long as it wants them, and the others, least recently
// used out, in whatever room those leave of a fixed budget. The application
// makes one and hands it to the map pages; the package is opened when first
// needed, so making one costs nothing at start-up.
class PackageTileSource : public TileSource
{
    Q_OBJECT

public:
    // The package built with this executable (builtTilePackagePath()),
    // checked against the size and index digest compiled into it.
    explicit PackageTileSource(QObject *parent = nullptr);
    ~PackageTileSource() override;

    std::optional<MapPyramid> pyramid(const QString &map) const override;
    QImage tile(const TileKey &key) override;
    void request(QObject *requester, const QList<TileKey> &keys) override;

private:
    friend struct PackageTileSourceTestAccess;

    struct Options
    {
        // Decoded tiles kept at most, unless the tiles wanted at the moment
        // take more. At 100 % a 1000 x 800 view shows up to 20 tiles of
        // 256 px (5 MiB); this holds four such views and their coarser
        // levels. Panning all of the largest map at 100 % with it peaks at
        // about 30 MB of the process's memory.
        qint64 cacheBytes = 24 * 1024 * 1024;
        // Tiles decoded at once; 0 picks from the number of cores.
        int decoders = 0;
    };

    // The package at `path`, checked against `indexSha1` and `size` unless
    // they are empty and 0.
    PackageTileSource(const QString &path, const QByteArray &indexSha1, qint64 size, const Options &options,
                      QObject *parent);

    struct DecodeQueue;

    const TilePackage *package() const;
    // Whether every tile asked for has been decoded or dropped and its result
    // received: nothing waits for a decoder or is being decoded.
    bool isIdle() const;
    void forget(QObject *requester);
    void collectWanted();
    QList<TileKey> toDecode() const;
    void decodeWanted();
    void decodeFrom(std::shared_ptr<const TilePackage> source, std::shared_ptr<TileMemory> memory);
    void decoded(const TileKey &key, const QImage &image, const QString &error);
    void announceKnown(QObject *requester);

    QString m_path;
    QByteArray m_expectedIndexSha1;
    qint64 m_expectedSize = 0;
    mutable std::shared_ptr<const TilePackage> m_package;
    mutable bool m_opened = false;
    mutable std::shared_ptr<TileMemory> m_memory;  // for the package's tiles

    QHash<QObject *, QList<TileKey>> m_wanted;
    QSet<TileKey> m_wantedKeys;  // by any requester
    std::shared_ptr<DecodeQueue> m_queue;
    QSet<TileKey> m_failed;
    TileCache m_cache;
    QThreadPool m_pool;
};

} // namespace koriv
