/*
 * Decodes maps on worker threads in two lanes, one for requested maps and one for a prefetch.
 * request() and prefetch() queue a job, schedule() moves one into each free lane, and start() runs
 * load() and decode() on the pool. The result is posted back to finish(), which fills the cache,
 * emits a signal and calls schedule() for the next job. The queues, the cache and the natural
 * sizes need no locks because workers touch none of them: they work on copies of the job and the
 * root.
 */
#include "MapImageLoader.h"

#include "MapPackage.h"
#include "MapsLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace koriv {

MapImageLoader &MapImageLoader::instance()
{
    // The pointer clears itself when the application destroys the loader, so a later application
    // object in the same process gets a new one.
    static QPointer<MapImageLoader> loader;
    if (!loader)
        loader = new MapImageLoader(QCoreApplication::instance());
    return *loader;
}

MapImageLoader::MapImageLoader(QObject *parent)
    : QObject(parent)
{
    // One thread for the maps asked for and one for prefetching. Private, so
    // that QtGui's own scaling on the global pool never waits behind a decode.
    m_pool.setMaxThreadCount(2);
    m_pool.setObjectName(QStringLiteral("koriv-map-decoder"));
}

MapImageLoader::~MapImageLoader()
{
    // Decodes still running post their results to this object: let them end
    // while it still exists; the posted results are then discarded with it.
    m_pool.waitForDone();
}

void MapImageLoader::setAssetRoot(const QString &root)
{
    m_root = root;
    // The same path can name a different image under the new root, so the known sizes go along
    // with the pixmaps.
    m_naturalSizes.clear();
    m_cache.clear();
}

QSize MapImageLoader::fittedSize(QSize natural, int width)
{
    if (natural.width() <= width)
        return natural;
    // A 4000×3000 map in a width of 1000 takes 1000×750.
    return {width, int(std::lround(double(natural.height()) * width / natural.width()))};
}

QSize MapImageLoader::decodeSize(QSize natural, int width, qreal dpr)
{
    const QSize shown = fittedSize(natural, width);
    const int pixelWidth = int(std::lround(shown.width() * dpr));
    // At a width of 1000 and a ratio of 2, a 4000×3000 map is decoded at 2000×1500, but a 1500×900
    // one stays at 1500×900, since 2000 pixels would enlarge it.
    if (pixelWidth >= natural.width())
        return natural;
    // The height comes from the natural size, not the already rounded shown size, so rounding does
    // not add up. A very flat image still gets one row.
    return {pixelWidth, qMax(1, int(std::lround(double(natural.height()) * pixelWidth / natural.width())))};
}

QSize MapImageLoader::shownSize(const QString &assetPath, int width) const
{
    const QSize natural = m_naturalSizes.value(assetPath);
    return natural.isValid() ? fittedSize(natural, width) : QSize();
}

QPixmap MapImageLoader::cached(const QString &assetPath, int width, qreal dpr)
{
    const QSize natural = m_naturalSizes.value(assetPath);
    // Until a first decode has recorded the natural size, the pixel size that keys the cache
    // cannot be worked out.
    if (!natural.isValid() || width <= 0)
        return {};
    QPixmap pixmap = m_cache.find(assetPath, decodeSize(natural, width, dpr));
    if (!pixmap.isNull()) {
        // The same pixels can serve another width and ratio (a map narrower than both).
        const qreal ratio = qreal(pixmap.width()) / fittedSize(natural, width).width();
        // An 800-pixel map decoded for width 600 at ratio 2 has a ratio of 800/600, but needs 1 in
        // a width of 1000. Setting it detaches this copy and leaves the cached entry as it was.
        if (!qFuzzyCompare(pixmap.devicePixelRatio(), ratio))
            pixmap.setDevicePixelRatio(ratio);
    }
    return pixmap;
}

QPixmap MapImageLoader::anySize(const QString &assetPath) const
{
    return m_cache.findAnySize(assetPath);
}

void MapImageLoader::clearCache()
{
    m_cache.clear();
}

bool MapImageLoader::isBusy() const
{
    return m_laneBusy[Foreground] || m_laneBusy[Prefetch] || !m_waiting.isEmpty() || m_nextPrefetch;
}

int MapImageLoader::effectiveWidth(const QString &assetPath, int width) const
{
    // Every width at least as wide as the map asks for the same decode.
    const QSize natural = m_naturalSizes.value(assetPath);
    return natural.isValid() ? qMin(width, natural.width()) : width;
}

bool MapImageLoader::Job::sameWork(const Job &other) const
{
    return assetPath == other.assetPath && width == other.width && qFuzzyCompare(dpr, other.dpr);
}

// Looks at running and waiting jobs but not at the parked prefetch, which request() clears itself
// and prefetch() overwrites.
bool MapImageLoader::pending(const Job &job) const
{
    const auto same = [&job](const Job &other) { return other.sameWork(job); };
    return std::any_of(m_running.begin(), m_running.end(), same)
        || std::any_of(m_waiting.begin(), m_waiting.end(), same);
}

void MapImageLoader::withdraw(QObject *requester)
{
    // A job shared with other requesters stays in the queue for them, and running jobs are left to
    // finish.
    for (Job &job : m_waiting)
        job.requesters.removeAll(requester);
    m_waiting.removeIf([](const Job &job) { return job.requesters.isEmpty(); });
}

void MapImageLoader::request(const QString &assetPath, int width, qreal dpr, QObject *requester)
{
    if (width <= 0)
        return;
    // Withdrawing first means a requester stands in at most one waiting job.
    withdraw(requester);
    const Job job{assetPath, effectiveWidth(assetPath, width), dpr, {requester}};
    // The foreground job takes over the parked prefetch, or the same work could be decoded twice.
    if (m_nextPrefetch && m_nextPrefetch->sameWork(job))
        m_nextPrefetch.reset();
    // Joins an equal waiting job. If the work is already running, nothing is queued: its decoded()
    // signal will serve this requester too.
    const auto same = std::find_if(m_waiting.begin(), m_waiting.end(),
                                   [&job](const Job &other) { return other.sameWork(job); });
    if (same != m_waiting.end())
        same->requesters.append(requester);
    else if (!pending(job))
        m_waiting.append(job);
    schedule();
}

void MapImageLoader::prefetch(const QString &assetPath, int width, qreal dpr)
{
    if (width <= 0 || !cached(assetPath, width, dpr).isNull())
        return;
    Job job{assetPath, effectiveWidth(assetPath, width), dpr, {}};
    if (pending(job))
        return;
    m_nextPrefetch = std::move(job);
    schedule();
}

void MapImageLoader::schedule()
{
    if (!m_laneBusy[Foreground]) {
        // Requesters closed before their turn take their work with them.
        for (Job &job : m_waiting)
            job.requesters.removeAll(nullptr);
        m_waiting.removeIf([](const Job &job) { return job.requesters.isEmpty(); });
        if (!m_waiting.isEmpty())
            start(m_waiting.takeFirst(), Foreground);
    }
    if (!m_laneBusy[Prefetch] && m_nextPrefetch) {
        Job job = std::move(*m_nextPrefetch);
        // Moving from an optional leaves it engaged, so without the reset an emptied job would
        // still count as waiting.
        m_nextPrefetch.reset();
        start(std::move(job), Prefetch);
    }
}

void MapImageLoader::start(Job job, Lane lane)
{
    m_laneBusy[lane] = true;
    m_running.append(job);
    m_pool.start([this, job = std::move(job), lane, root = m_root] {
        Result result = load(root, job.assetPath, job.width, job.dpr);
        // Queued to the loader's own thread, because finish() creates a QPixmap and changes the
        // cache and the lanes.
        QMetaObject::invokeMethod(this, [this, job, lane, result = std::move(result)]() mutable {
            finish(job, lane, std::move(result));
        }, Qt::QueuedConnection);
    }, lane == Foreground ? 1 : 0);
}

MapImageLoader::Result MapImageLoader::load(const QString &root, const QString &assetPath, int width, qreal dpr)
{
    if (!root.isEmpty()) {
        QImageReader reader(root + assetPath, QByteArrayLiteral("png"));
        return decode(reader, width, dpr);
    }
    QString error;
    QByteArray bytes = MapPackage::installed().read(assetPath, &error);
    if (bytes.isNull())
        return {{}, {}, error};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("png"));
    return decode(reader, width, dpr);
}

MapImageLoader::Result MapImageLoader::decode(QImageReader &reader, int width, qreal dpr)
{
    // The maps are PNGs; see loadImageFile() for why the format is named.
    reader.setAutoDetectImageFormat(false);
    const QSize natural = reader.size();
    if (!natural.isValid())
        return {{}, {}, reader.errorString()};
    // Both limits matter: 16384×16384 passes the side test but has over 268 million pixels.
    if (natural.width() > maxSide || natural.height() > maxSide || qint64(natural.width()) * natural.height() > maxPixels)
        return {{}, {}, QStringLiteral("the image is too large (%1 x %2 pixels)").arg(natural.width()).arg(natural.height())};
    const QSize pixels = decodeSize(natural, width, dpr);
    if (pixels != natural)
        reader.setScaledSize(pixels);  // scaled while decoding: never the whole image in memory
    QImage image = reader.read();
    if (image.isNull())
        return {{}, natural, reader.errorString()};
    // Formats the raster engine copies without converting on every paint.
    const QImage::Format fast = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32;
    if (image.format() != fast)
        image.convertTo(fast);
    return {std::move(image), natural, {}};
}

void MapImageLoader::finish(const Job &job, Lane lane, Result result)
{
    // Freed before the signals below, so that a slot calling request() can start its job at once.
    m_laneBusy[lane] = false;
    m_running.removeIf([&job](const Job &other) { return other.sameWork(job); });
    if (lane == Foreground && std::all_of(job.requesters.begin(), job.requesters.end(),
                                          [](const QPointer<QObject> &r) { return r.isNull(); }))
        ++m_orphanedResults;
    if (result.image.isNull()) {
        qCWarning(lcMaps) << "cannot load map" << job.assetPath << ":" << result.error;
        emit failed(job.assetPath);
    } else {
        // Size and pixmap are both stored before decoded() is emitted, since receivers answer it
        // by calling cached(), which needs the two.
        m_naturalSizes.insert(job.assetPath, result.natural);
        QPixmap pixmap = QPixmap::fromImage(std::move(result.image));
        // Uses the width really decoded rather than job.dpr, which would be too high for a map
        // with fewer pixels than asked for.
        pixmap.setDevicePixelRatio(qreal(pixmap.width()) / fittedSize(result.natural, job.width).width());
        m_cache.insert(job.assetPath, pixmap);
        emit decoded(job.assetPath, pixmap.size());
    }
    // Reached after a failure as well, so one unreadable map does not hold up the queue.
    schedule();
}

} // namespace koriv
