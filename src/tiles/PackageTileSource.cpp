#include "PackageTileSource.h"

#include "BuiltTilePackage.h"
#include "TileCodec.h"
#include "TileMemory.h"
#include "TilePackage.h"
#include "TilesLog.h"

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

constexpr int exitWaitMs = 250;  // for decoders still at work when the source goes
constexpr int retryDoublings = 4;

} // namespace

// The tiles waiting for a decoder, most wanted first, and those a decoder has
// taken and whose result the UI thread has not yet received. The decoders
// take their next tile from here as soon as they are done with the last, so
// they never wait on the UI thread. It outlives the source as long as a
// decoder holds it: results are posted to `owner` only while it is alive.
struct PackageTileSource::DecodeQueue
{
    QMutex mutex;
    QList<TileKey> waiting;
    QSet<TileKey> taken;
    int decoders = 0;  // running
    PackageTileSource *owner = nullptr;

    // Calls `result` with the source on its own thread, unless it is gone.
    template<typename Result>
    void post(Result result)
    {
        QMutexLocker lock(&mutex);
        if (owner) {
            QMetaObject::invokeMethod(owner, [source = owner, result = std::move(result)] { result(source); },
                                      Qt::QueuedConnection);
        }
    }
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
    , m_retryMs(options.retryMs)
    , m_beforeRead(options.beforeRead)
    , m_queue(std::make_shared<DecodeQueue>())
    , m_cache(options.cacheBytes)
    , m_pool(std::make_unique<QThreadPool>())
{
    m_queue->owner = this;
    m_pool->setMaxThreadCount(decoderCount(options.decoders));
    m_pool->setObjectName(QStringLiteral("koriv tile decoders"));
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { decodeWanted(); });
}

PackageTileSource::~PackageTileSource()
{
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->owner = nullptr;
        m_queue->waiting.clear();
    }
    // Decoders end with the tile in hand, in a few milliseconds. One stuck in
    // a read the system does not end (a stalled network share) must not hold
    // the portal's exit: the pool is let go, to be deleted once its last task
    // ends. Its tasks hold what they use, and post to no one.
    if (m_pool->waitForDone(exitWaitMs))
        return;
    qCWarning(lcTiles, "a map tile decoder did not end; left behind");
    QThreadPool *pool = m_pool.release();
    pool->moveToThread(nullptr);
    QThread *reaper = QThread::create([pool] {
        pool->waitForDone();
        delete pool;
    });
    connect(reaper, &QThread::finished, reaper, &QObject::deleteLater);
    reaper->start();
}

void PackageTileSource::openPackage() const
{
    if (m_opening == Opening::Running || m_package || (m_opening == Opening::Done && !m_openRetry.due.hasExpired()))
        return;
    m_opening = Opening::Running;
    // A package on a stalled disk or share may take any time to open: never
    // on the UI thread.
    m_pool->start([queue = m_queue, path = m_path, sha1 = m_expectedIndexSha1, size = m_expectedSize] {
        QString error;
        std::shared_ptr<const TilePackage> package = TilePackage::open(path, sha1, size, &error);
        queue->post([package, error](PackageTileSource *source) { source->opened(package, error); });
    });
    noteWork();
}

void PackageTileSource::opened(const std::shared_ptr<const TilePackage> &package, const QString &error)
{
    m_opening = Opening::Done;
    if (package) {
        m_package = package;
        const qsizetype side = m_package->largestTileSize();
        m_memory = TileMemory::create(side * side * 4);
        m_openRetry = {};
        m_openError.clear();
    } else {
        m_openRetry = later(m_openRetry, m_retryMs);
        if (error != m_openError)
            qCWarning(lcTiles).noquote() << "no map can be shown:" << error;
        m_openError = error;
    }
    emit mapsKnown();
    decodeWanted();
    noteWork();  // when it could not be opened
}

PackageTileSource::Retry PackageTileSource::later(const Retry &previous, int retryMs)
{
    const int failures = previous.failures + 1;
    return {QDeadlineTimer(delayAfter(failures, retryMs)), failures};
}

qint64 PackageTileSource::delayAfter(int failures, int retryMs)
{
    return qint64(retryMs) << std::min(failures - 1, retryDoublings);
}

bool PackageTileSource::atWork() const
{
    if (m_opening == Opening::Running)
        return true;
    QMutexLocker lock(&m_queue->mutex);
    return !m_queue->waiting.isEmpty() || !m_queue->taken.isEmpty();
}

void PackageTileSource::noteWork() const
{
    // Nothing to write: spare the queue's lock on every result.
    if (!lcTiles().isDebugEnabled())
        return;
    const bool working = atWork();
    if (working == m_noted)
        return;
    m_noted = working;
    if (!working) {
        qCDebug(lcTiles, "map tiles: idle after %lld ms, %d tiles read, %d of them failed",
                m_workClock.elapsed(), m_workRead, m_workFailed);
        return;
    }
    m_workClock.start();
    m_workRead = m_workFailed = 0;
    if (m_opening == Opening::Running) {
        qCDebug(lcTiles).noquote() << "map tiles: at work, opening the map package" << m_path;
    } else {
        QMutexLocker lock(&m_queue->mutex);
        qCDebug(lcTiles, "map tiles: at work, %lld tiles to read", qlonglong(m_queue->waiting.size()));
    }
}

std::optional<MapPyramid> PackageTileSource::pyramid(const QString &map) const
{
    openPackage();
    return m_package ? m_package->pyramid(map) : std::nullopt;
}

QList<MapPlace> PackageTileSource::places(const QString &map) const
{
    return m_package ? m_package->places(map) : QList<MapPlace>();
}

bool PackageTileSource::knowsMaps() const
{
    return m_opening == Opening::Done;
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
    openPackage();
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
            if (const auto retry = m_retries.constFind(key); retry != m_retries.cend() && !retry->due.hasExpired())
                continue;
            listed.insert(key);
            order.append(key);
        }
    }
    return order;
}

// Replaces the queue with what is wanted now, and starts decoders for it,
// once the package is open.
void PackageTileSource::decodeWanted()
{
    if (!m_package)
        return;
    QMutexLocker lock(&m_queue->mutex);
    m_queue->waiting = toDecode();
    const qsizetype idle = m_pool->maxThreadCount() - m_queue->decoders;
    const qsizetype starting = std::min<qsizetype>(idle, m_queue->waiting.size());
    m_queue->decoders += int(std::max<qsizetype>(starting, 0));
    lock.unlock();
    for (qsizetype i = 0; i < starting; ++i)
        decodeFrom(m_package, m_memory);
    scheduleRetry();
    noteWork();
}

// One decoder: takes tiles off the queue until it is empty. It touches
// nothing of the source but what it holds, so that it may outlive it.
void PackageTileSource::decodeFrom(std::shared_ptr<const TilePackage> source, std::shared_ptr<TileMemory> memory)
{
    m_pool->start([queue = m_queue, source = std::move(source), memory = std::move(memory),
                   beforeRead = m_beforeRead] {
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
            if (beforeRead)
                beforeRead(key);
            QString error;
            TilePackage::Failure failure = TilePackage::Failure::None;
            // A tile that can be read belongs to a map of the package.
            const QByteArray bytes = source->read(key, &error, &failure);
            QImage image;
            if (!bytes.isNull())
                image = decodeTile(bytes, source->pyramid(key.map)->tileRect(key).size(), *memory, &error);
            const bool passing = failure == TilePackage::Failure::Passing;
            queue->post([key, image, error, passing](PackageTileSource *source) {
                source->decoded(key, image, error, passing);
            });
        }
    });
}

void PackageTileSource::decoded(const TileKey &key, const QImage &image, const QString &error, bool passing)
{
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->taken.remove(key);
    }
    ++m_workRead;
    if (image.isNull())
        ++m_workFailed;
    if (passing) {
        // Not a verdict on the tile: it stays wanted and is read again later.
        // Warned of once for all the tiles it keeps from being read.
        if (error != m_passingError)
            qCWarning(lcTiles).noquote() << describe(key) << "not read for now:" << error;
        m_passingError = error;
        const Retry retry = later(m_retries.value(key), m_retryMs);
        m_retries.insert(key, retry);
        qCDebug(lcTiles).noquote() << describe(key)
                                   << QStringLiteral("could not be read (failure %1 in a row), read again in %2 ms")
                                          .arg(retry.failures).arg(delayAfter(retry.failures, m_retryMs));
        scheduleRetry();
        noteWork();
        return;
    }
    m_retries.remove(key);
    m_passingError.clear();
    if (image.isNull()) {
        m_failed.insert(key);
        qCWarning(lcTiles).noquote() << describe(key) << "left empty:" << error;
    } else {
        m_cache.insert(key, image, m_memory->blockBytes());  // each holds a whole block
        m_cache.trim(m_wantedKeys);
    }
    noteWork();
    if (m_wantedKeys.contains(key)) {
        if (image.isNull())
            emit tileFailed(key);
        else
            emit tileReady(key);
    }
}

void PackageTileSource::scheduleRetry()
{
    qint64 soonest = -1;
    for (auto retry = m_retries.cbegin(); retry != m_retries.cend(); ++retry) {
        // One already due is in the queue or being read.
        if (!m_wantedKeys.contains(retry.key()) || retry->due.hasExpired())
            continue;
        const qint64 remaining = retry->due.remainingTime();
        if (soonest < 0 || remaining < soonest)
            soonest = remaining;
    }
    if (soonest < 0)
        m_retryTimer.stop();
    else if (!m_retryTimer.isActive() || m_retryTimer.remainingTime() > soonest)
        m_retryTimer.start(int(std::max<qint64>(soonest, 0)));
}

} // namespace koriv
