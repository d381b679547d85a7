#pragma once

#include "MapImageCache.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

class QImageReader;

#include <optional>

namespace koriv {

// Decodes map images off the UI thread, straight to the size they are shown
// at, and keeps the results in a bounded cache shared by all map pages.
//
// A map is shown at its natural size, scaled down to the width it is given
// when wider, never enlarged. Requests name the map by its asset path and give
// the width (device-independent) and the device pixel ratio it is shown at.
// Results arrive on the UI thread as decoded() or failed(); a requester asks
// cached() again when one arrives.
class MapImageLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 cacheBudgetBytes = 64 * 1024 * 1024;
    // Larger images are refused from their header, before any decoding: the
    // packaged maps are under 20 megapixels, and a damaged or hostile header
    // could otherwise declare gigapixels that take minutes to stream through.
    static constexpr int maxSide = 16384;
    static constexpr qint64 maxPixels = 64'000'000;

    // The application's loader, made on first use and owned by the application.
    static MapImageLoader &instance();

    explicit MapImageLoader(QObject *parent = nullptr);
    ~MapImageLoader() override;

    // Where asset paths are read from: the map package (see MapPackage.h)
    // while empty, the default, or else the directory `root` names, ending
    // with '/'. Changing it empties the cache.
    void setAssetRoot(const QString &root);

    // The map ready at the size it is shown at in `width` at `dpr`; null when
    // it has not been decoded at that size yet.
    QPixmap cached(const QString &assetPath, int width, qreal dpr);
    // Some decoded size of the map, to stand in while the right one decodes.
    QPixmap anySize(const QString &assetPath) const;
    // The device-independent size the map takes in `width`; invalid until
    // its header has been read once.
    QSize shownSize(const QString &assetPath, int width) const;

    // Decodes the map for `width` and `dpr` in the background. Replaces what
    // `requester` asked for before; dropped if `requester` is gone before the
    // work starts.
    void request(const QString &assetPath, int width, qreal dpr, QObject *requester);
    // Decodes ahead of need, at low priority: one prefetch at a time, and a
    // newer one replaces the one waiting.
    void prefetch(const QString &assetPath, int width, qreal dpr);

    void clearCache();

    // Whether a decode is running or waiting for its turn.
    bool isBusy() const;
    // Decodes asked for by pages that had all gone by the time they ended;
    // their results only went to the cache.
    int orphanedResults() const { return m_orphanedResults; }

    // The size a map of `natural` pixels takes in `width`, and the pixel size
    // it is decoded at for `dpr` (never more than natural).
    static QSize fittedSize(QSize natural, int width);
    static QSize decodeSize(QSize natural, int width, qreal dpr);

signals:
    void decoded(const QString &assetPath, QSize pixelSize);
    void failed(const QString &assetPath);

private:
    struct Job
    {
        QString assetPath;
        int width;
        qreal dpr;
        QList<QPointer<QObject>> requesters;  // empty for a prefetch

        bool sameWork(const Job &other) const;
    };
    struct Result
    {
        QImage image;
        QSize natural;
        QString error;
    };
    enum Lane { Foreground, Prefetch };

    int effectiveWidth(const QString &assetPath, int width) const;
    bool pending(const Job &job) const;
    void withdraw(QObject *requester);
    void schedule();
    void start(Job job, Lane lane);
    void finish(const Job &job, Lane lane, Result result);
    static Result load(const QString &root, const QString &assetPath, int width, qreal dpr);
    static Result decode(QImageReader &reader, int width, qreal dpr);

    QThreadPool m_pool;
    MapImageCache m_cache{cacheBudgetBytes};
    QHash<QString, QSize> m_naturalSizes;
    QString m_root;  // empty: the map package
    QList<Job> m_waiting;            // foreground, oldest first
    std::optional<Job> m_nextPrefetch;
    QList<Job> m_running;
    bool m_laneBusy[2] = {false, false};
    int m_orphanedResults = 0;
};

} // namespace koriv
