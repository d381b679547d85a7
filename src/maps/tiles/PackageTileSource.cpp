#include "PackageTileSource.h"

#include "BuiltTilePackage.h"
#include "TileCodec.h"
#include "TileMemory.h"
#include "TilePackage.h"
#include "maps/MapsLog.h"

#include <QMutex>
#include <QThread>

#include <algorithm>

namespace koriv {

namespace {

int decoderCount(int asked)
{
    // One core is left to the UI thread when there are more than two.
    return asked > 0 ? asked : std::clamp(QThread::idealThreadCount() - 1, 2, 4);
}

QString describe(const TileKey &key)
{
    return QStringLiteral("tile %1/%2/%3 of %4").arg(key.level).arg(key.column).arg(key.row).arg(key.map);
}

} // namespace

// The tiles waiting for a decoder, most wanted first, and those a decoder has
// taken and whose result the UI thread has not yet received. The decoders
// take their next tile from here as soon as they are done with the last, so
// they never wait on the UI thread.
struct PackageTileSource::DecodeQueue
{
    QMutex mutex;
    QList<TileKey> waiting;
    QSet<TileKey> taken;
    int decoders = 0;  // running
};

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
    , m_queue(std::make_shared<DecodeQueue>())
    , m_cache(options.cacheBytes)
{
    m_pool.setMaxThreadCount(decoderCount(options.decoders));
    m_pool.setObjectName(QStringLiteral("koriv tile decoders"));
}

PackageTileSource::~PackageTileSource()
{
    // The decoders post their results to this object: none may still run.
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->waiting.clear();
    }
    m_pool.waitForDone();
}

const TilePackage *PackageTileSource::package() const
{
    if (!m_opened) {
        m_opened = true;
        QString error;
        m_package = TilePackage::open(m_path, m_expectedIndexSha1, m_expectedSize, &error);
        if (m_package) {
            const qsizetype side = m_package->largestTileSize();
            m_memory = TileMemory::create(side * side * 4);
        } else {
            qCWarning(lcMaps).noquote() << "no map can be shown:" << error;
        }
    }
    return m_package.get();
}

bool PackageTileSource::isIdle() const
{
    QMutexLocker lock(&m_queue->mutex);
    return m_queue->waiting.isEmpty() && m_queue->taken.isEmpty();
}

std::optional<MapPyramid> PackageTileSource::pyramid(const QString &map) const
{
    const TilePackage *p = package();
    return p ? p->pyramid(map) : std::nullopt;
}

QImage PackageTileSource::tile(const TileKey &key)
{
    return m_cache.use(key);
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
    // What is no longer wanted stays until decodes push it out: the tiles a
    // view has just left stand in while those it now wants arrive.
    collectWanted();
    // Announced from the event loop, never from inside the requester's call.
    QMetaObject::invokeMethod(this, [this, requester] { announceKnown(requester); }, Qt::QueuedConnection);
    decodeWanted();
}

void PackageTileSource::forget(QObject *requester)
{
    if (m_wanted.remove(requester)) {
        disconnect(requester, &QObject::destroyed, this, nullptr);
        collectWanted();
        m_cache.trim(m_wantedKeys);
        decodeWanted();
    }
}

void PackageTileSource::collectWanted()
{
    m_wantedKeys.clear();
    for (const QList<TileKey> &keys : std::as_const(m_wanted)) {
        for (const TileKey &key : keys)
            m_wantedKeys.insert(key);
    }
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

// The wanted tiles not yet decoded nor being decoded, most wanted first:
// every requester's first, then every requester's second, and so on.
// Called with the queue locked.
QList<TileKey> PackageTileSource::toDecode() const
{
    qsizetype longest = 0;
    for (const QList<TileKey> &keys : m_wanted)
        longest = std::max(longest, keys.size());
    QList<TileKey> order;
    QSet<TileKey> listed;
    for (qsizetype rank = 0; rank < longest; ++rank) {
        for (const QList<TileKey> &keys : m_wanted) {
            if (rank >= keys.size())
                continue;
            const TileKey &key = keys[rank];
            if (m_cache.contains(key) || m_failed.contains(key) || m_queue->taken.contains(key) || listed.contains(key))
                continue;
            listed.insert(key);
            order.append(key);
        }
    }
    return order;
}

// Replaces the queue with what is wanted now, and starts decoders for it.
void PackageTileSource::decodeWanted()
{
    const std::shared_ptr<const TilePackage> source = package() ? m_package : nullptr;
    const std::shared_ptr<TileMemory> memory = m_memory;
    QMutexLocker lock(&m_queue->mutex);
    m_queue->waiting = toDecode();
    const qsizetype idle = m_pool.maxThreadCount() - m_queue->decoders;
    const qsizetype starting = std::min<qsizetype>(idle, m_queue->waiting.size());
    m_queue->decoders += int(std::max<qsizetype>(starting, 0));
    lock.unlock();
    for (qsizetype i = 0; i < starting; ++i)
        decodeFrom(source, memory);
}

// One decoder: takes tiles off the queue until it is empty.
void PackageTileSource::decodeFrom(std::shared_ptr<const TilePackage> source, std::shared_ptr<TileMemory> memory)
{
    m_pool.start([this, queue = m_queue, source = std::move(source), memory = std::move(memory)] {
        forever {
            TileKey key;
            {
                QMutexLocker lock(&queue->mutex);
                if (queue->waiting.isEmpty()) {
                    --queue->decoders;
                    return;
                }
                key = queue->waiting.takeFirst();
                queue->taken.insert(key);
            }
            QString error = QStringLiteral("the map package cannot be read");
            QImage image;
            if (source) {
                // A tile that can be read belongs to a map of the package.
                const QByteArray bytes = source->read(key, &error);
                if (!bytes.isNull())
                    image = decodeTile(bytes, source->pyramid(key.map)->tileRect(key).size(), *memory, &error);
            }
            QMetaObject::invokeMethod(this, [this, key, image, error] { decoded(key, image, error); },
                                      Qt::QueuedConnection);
        }
    });
}

void PackageTileSource::decoded(const TileKey &key, const QImage &image, const QString &error)
{
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->taken.remove(key);
    }
    if (image.isNull()) {
        m_failed.insert(key);
        qCWarning(lcMaps).noquote() << describe(key) << "left empty:" << error;
    } else {
        m_cache.insert(key, image, m_memory->blockBytes());  // each holds a whole block
        m_cache.trim(m_wantedKeys);
    }
    if (m_wantedKeys.contains(key)) {
        if (image.isNull())
            emit tileFailed(key);
        else
            emit tileReady(key);
    }
}

} // namespace koriv
