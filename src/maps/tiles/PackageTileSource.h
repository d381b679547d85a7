#pragma once

#include "TileSource.h"

#include <QCache>
#include <QHash>
#include <QSet>
#include <QThreadPool>

#include <memory>

namespace koriv {

class TilePackage;

// The map tiles of a tile package (see TilePackage), decoded on a thread
// pool of the source's own and kept in a cache of bounded size in bytes,
// least recently used out. The application makes one and hands it to the
// map pages; the package is opened when first needed, so making one costs
// nothing at start-up.
class PackageTileSource : public TileSource
{
    Q_OBJECT

public:
    struct Options
    {
        // Decoded tiles kept at most. At 100 % a 1000 x 800 view shows up to
        // 20 tiles of 256 px (5 MiB); this holds six such views.
        qint64 cacheBytes = 32 * 1024 * 1024;
        // Tiles decoded at once; 0 picks from the number of cores.
        int decoders = 0;
    };

    // The package built with this executable (builtTilePackagePath()),
    // checked against the size and index digest compiled into it.
    explicit PackageTileSource(QObject *parent = nullptr);
    PackageTileSource(const Options &options, QObject *parent = nullptr);
    // Any well-formed package at `path`, such as one made apart by the tiler.
    PackageTileSource(const QString &path, const Options &options, QObject *parent = nullptr);
    ~PackageTileSource() override;

    std::optional<MapPyramid> pyramid(const QString &map) const override;
    QImage tile(const TileKey &key) override;
    void request(QObject *requester, const QList<TileKey> &keys) override;

private:
    const TilePackage *package() const;
    void forget(QObject *requester);
    bool isWanted(const TileKey &key) const;
    std::optional<TileKey> nextToDecode() const;
    void decodeMore();
    void decoded(const TileKey &key, const QImage &image, const QString &error);
    void announceKnown(QObject *requester);

    QString m_path;
    QByteArray m_expectedIndexSha1;
    qint64 m_expectedSize = 0;
    mutable std::shared_ptr<const TilePackage> m_package;
    mutable bool m_opened = false;

    QHash<QObject *, QList<TileKey>> m_wanted;
    QSet<TileKey> m_decoding;
    QSet<TileKey> m_failed;
    QCache<TileKey, QImage> m_cache;
    QThreadPool m_pool;
};

} // namespace koriv
