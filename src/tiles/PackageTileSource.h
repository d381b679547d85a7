#pragma once

#include "TileCache.h"
#include "TileSource.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <functional>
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
//
// Nothing here waits on the disk on the UI thread: the package is opened on
// the pool too, and its maps are known once mapsKnown() is emitted. A tile
// whose bytes are damaged fails for good; one the file cannot give for the
// moment (missing, changed, out of file handles) is tried again a while
// later, as is a package that could not be opened, once asked for again.
// Destroying the source waits a moment for the decoders, never more: one
// stuck in a read that the system does not end is let go.
//
// Its debug lines (koriv.maps) tell when the decoders set to work and when
// they are idle again, with what they did, and each tile to be read again.
class PackageTileSource : public TileSource
{
    Q_OBJECT

public:
    // The package built with this executable (builtTilePackagePath()),
    // checked against the size and index digest compiled into it.
    explicit PackageTileSource(QObject *parent = nullptr);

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
        // A tile or a package that could not be read is tried again after
        // this long, twice as long after each failure in a row, at most 16
        // times as long.
        int retryMs = 1000;
        // Called on a decoder before it reads each tile, on its thread: a
        // way to count reads or to hold a decoder as a stalled disk would.
        std::function<void(const TileKey &)> beforeRead;
    };

    // The package at `path`, with `options`, checked against `indexSha1` and
    // `size` unless they are empty and 0.
    PackageTileSource(const QString &path, const QByteArray &indexSha1, qint64 size, const Options &options,
                      QObject *parent = nullptr);
    ~PackageTileSource() override;

    std::optional<MapPyramid> pyramid(const QString &map) const override;
    QList<MapPlace> places(const QString &map) const override;
    bool knowsMaps() const override;
    void prepare() override { openPackage(); }
    QImage tile(const TileKey &key) override;
    void request(QObject *requester, const QList<TileKey> &keys) override;

private:
    struct DecodeQueue;
    struct Retry
    {
        QDeadlineTimer due;
        int failures = 0;
    };
    enum class Opening { NotYet, Running, Done };

    // Starts opening the package on the pool, unless it is open, being
    // opened, or failed too recently to be tried again.
    void openPackage() const;
    void opened(const std::shared_ptr<const TilePackage> &package, const QString &error);
    void forget(QObject *requester);
    void collectWanted();
    QList<TileKey> toDecode() const;
    void decodeWanted();
    void decodeFrom(std::shared_ptr<const TilePackage> source, std::shared_ptr<TileMemory> memory);
    void decoded(const TileKey &key, const QImage &image, const QString &error, bool passing);
    // Tries a tile again once its retry is due; starts m_retryTimer for the
    // first retry due among the wanted tiles.
    void scheduleRetry();
    static Retry later(const Retry &previous, int retryMs);
    static qint64 delayAfter(int failures, int retryMs);
    // Whether the package is being opened, or a tile waits for a decoder or
    // for its result to be received.
    bool atWork() const;
    // Writes the debug line of the decoders setting to work or going idle,
    // if they just did, while that line is turned on. Called wherever
    // atWork() may change: on this thread.
    void noteWork() const;
    void announceKnown(QObject *requester);

    QString m_path;
    QByteArray m_expectedIndexSha1;
    qint64 m_expectedSize = 0;
    std::shared_ptr<const TilePackage> m_package;
    mutable Opening m_opening = Opening::NotYet;
    Retry m_openRetry;  // while the package cannot be opened
    QString m_openError;  // the last warned of
    std::shared_ptr<TileMemory> m_memory;  // for the package's tiles
    int m_retryMs = 0;
    std::function<void(const TileKey &)> m_beforeRead;

    QHash<QObject *, QList<TileKey>> m_wanted;
    QSet<TileKey> m_wantedKeys;  // by any requester
    std::shared_ptr<DecodeQueue> m_queue;
    QSet<TileKey> m_failed;  // for good
    QHash<TileKey, Retry> m_retries;  // failed for the moment
    QString m_passingError;  // why, as last warned of
    QTimer m_retryTimer;
    TileCache m_cache;
    mutable bool m_noted = false;  // at work, as last written
    mutable QElapsedTimer m_workClock;  // since set to work
    mutable int m_workRead = 0;  // tiles read since then
    mutable int m_workFailed = 0;
    // Deleted with the source once its tasks are done, or else let go.
    std::unique_ptr<QThreadPool> m_pool;
};

} // namespace koriv
