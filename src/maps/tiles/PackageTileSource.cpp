#include "PackageTileSource.h"

#include "BuiltTilePackage.h"
#include "TileDecoder.h"
#include "TilePackage.h"
#include "maps/MapsLog.h"

#include <QThread>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace koriv {

namespace {

int decoderCount(int asked)
{
    // One core is left to the UI thread when there are more than two.
    return asked > 0 ? asked : std::clamp(QThread::idealThreadCount() - 1, 2, 4);
}

// Decoded tiles are blocks of 256 KiB, made on the decoder threads and freed
// when evicted. glibc would soon take such blocks from its heaps instead of
// mapping each one, and its heaps then grow with every map panned across:
// with the threshold fixed, each tile is mapped alone and given back whole.
void keepTilesOutOfTheHeap()
{
#if defined(__GLIBC__)
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    Q_UNUSED(fixed);
#endif
}

QString describe(const TileKey &key)
{
    return QStringLiteral("tile %1/%2/%3 of %4").arg(key.level).arg(key.column).arg(key.row).arg(key.map);
}

} // namespace

PackageTileSource::PackageTileSource(QObject *parent)
    : PackageTileSource(builtTilePackagePath(), builtTilePackage().indexSha1, builtTilePackage().size, Options(),
                        parent)
{
}

PackageTileSource::PackageTileSource(const QString &path, const QByteArray &indexSha1, qint64 size,
                                     const Options &options, QObject *parent)
    : TileSource(parent)
    , m_path(path)
    , m_expectedIndexSha1(indexSha1)
    , m_expectedSize(size)
{
    keepTilesOutOfTheHeap();
    m_cache.setMaxCost(options.cacheBytes);
    m_pool.setMaxThreadCount(decoderCount(options.decoders));
    m_pool.setObjectName(QStringLiteral("koriv tile decoders"));
}

PackageTileSource::~PackageTileSource()
{
    // The decoders post their results to this object: none may still run.
    m_pool.clear();
    m_pool.waitForDone();
}

const TilePackage *PackageTileSource::package() const
{
    if (!m_opened) {
        m_opened = true;
        QString error;
        m_package = TilePackage::open(m_path, m_expectedIndexSha1, m_expectedSize, &error);
        if (!m_package)
            qCWarning(lcMaps).noquote() << "no map can be shown:" << error;
    }
    return m_package.get();
}

std::optional<MapPyramid> PackageTileSource::pyramid(const QString &map) const
{
    const TilePackage *p = package();
    return p ? p->pyramid(map) : std::nullopt;
}

QImage PackageTileSource::tile(const TileKey &key)
{
    const QImage *image = m_cache.object(key);
    return image ? *image : QImage();
}

void PackageTileSource::request(QObject *requester, const QList<TileKey> &keys)
{
    if (keys.isEmpty()) {
        forget(requester);
        return;
    }
    if (!m_wanted.contains(requester))
        connect(requester, &QObject::destroyed, this, [this, requester] { forget(requester); });
    m_wanted.insert(requester, keys);
    // Announced from the event loop, never from inside the requester's call.
    QMetaObject::invokeMethod(this, [this, requester] { announceKnown(requester); }, Qt::QueuedConnection);
    decodeMore();
}

void PackageTileSource::forget(QObject *requester)
{
    if (m_wanted.remove(requester))
        disconnect(requester, &QObject::destroyed, this, nullptr);
}

void PackageTileSource::announceKnown(QObject *requester)
{
    const QList<TileKey> keys = m_wanted.value(requester);
    for (const TileKey &key : keys) {
        if (!m_wanted.contains(requester))
            return;  // withdrawn or destroyed by a slot of an earlier key
        if (m_cache.contains(key))
            emit tileReady(key);
        else if (m_failed.contains(key))
            emit tileFailed(key);
    }
}

bool PackageTileSource::isWanted(const TileKey &key) const
{
    return std::any_of(m_wanted.cbegin(), m_wanted.cend(), [&key](const QList<TileKey> &keys) {
        return keys.contains(key);
    });
}

// The most wanted tile not yet decoded: every requester's first, then every
// requester's second, and so on.
std::optional<TileKey> PackageTileSource::nextToDecode() const
{
    qsizetype longest = 0;
    for (const QList<TileKey> &keys : m_wanted)
        longest = std::max(longest, keys.size());
    for (qsizetype rank = 0; rank < longest; ++rank) {
        for (const QList<TileKey> &keys : m_wanted) {
            if (rank >= keys.size())
                continue;
            const TileKey &key = keys[rank];
            if (!m_cache.contains(key) && !m_failed.contains(key) && !m_decoding.contains(key))
                return key;
        }
    }
    return std::nullopt;
}

void PackageTileSource::decodeMore()
{
    const std::shared_ptr<const TilePackage> source = package() ? m_package : nullptr;
    while (m_decoding.size() < m_pool.maxThreadCount()) {
        const std::optional<TileKey> key = nextToDecode();
        if (!key)
            return;
        m_decoding.insert(*key);
        const std::optional<MapPyramid> shape = source ? source->pyramid(key->map) : std::nullopt;
        const QSize expected = shape ? shape->tileRect(*key).size() : QSize();
        m_pool.start([this, source, key = *key, expected] {
            QString error = QStringLiteral("the map package cannot be read");
            QImage image;
            if (source) {
                const QByteArray bytes = source->read(key, &error);
                if (!bytes.isNull())
                    image = decodeTile(bytes, expected, &error);
            }
            QMetaObject::invokeMethod(this, [this, key, image, error] { decoded(key, image, error); },
                                      Qt::QueuedConnection);
        });
    }
}

void PackageTileSource::decoded(const TileKey &key, const QImage &image, const QString &error)
{
    m_decoding.remove(key);
    if (image.isNull()) {
        m_failed.insert(key);
        qCWarning(lcMaps).noquote() << describe(key) << "left empty:" << error;
    } else {
        m_cache.insert(key, new QImage(image), image.sizeInBytes());
    }
    if (isWanted(key)) {
        if (image.isNull())
            emit tileFailed(key);
        else
            emit tileReady(key);
    }
    decodeMore();
}

} // namespace koriv
