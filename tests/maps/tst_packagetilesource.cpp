// The tiles of a tile package, as a map view gets them: cut at build time by
// the tiler (the same writer, run here on small fixtures), decoded off the UI
// thread, most wanted first, within a cache of bounded size, and never
// announced to a requester that withdrew or is gone. Damaged tiles, lying
// tiles and damaged packages each fail alone, with one warning, and never
// take the process down.

#include "PlacesFile.h"
#include "PyramidWriter.h"
#include "catalogue/MapCatalogue.h"
#include "support/MapsDebugLog.h"
#include "support/TileSourceLines.h"
#include "support/WaitForMaps.h"
#include "tiles/PackageTileSource.h"
#include "tiles/TileCodec.h"
#include "tiles/TileMemory.h"
#include "tiles/TilePackageFormat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace koriv;
namespace tp = koriv::tilepackage;

Q_DECLARE_METATYPE(koriv::TileKey)
Q_DECLARE_METATYPE(QList<QList<koriv::TileKey>>)

namespace {

// What keeps the package from being read for a while.
enum class Passing { Truncated, Replaced, Removed, Fifo, NoFileHandle };
// What would block a caller.
enum class Block { FifoBeforeOpen, FifoWhileOpen, ReadNeverReturns };

const QString mapName = QStringLiteral("images/fixture.png");
constexpr int tileSize = 256;
constexpr qint64 tileBytes = qint64(tileSize) * tileSize * 4;

// 1000 x 700: three levels (1000 x 700, 500 x 350, 250 x 175), with edge
// tiles smaller than the others at level 0. Smooth ramps with a fine ripple,
// so that each pixel differs from its neighbours and a misplaced tile shows.
QImage fixtureMap()
{
    QImage image(1000, 700, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x / 4, y * 255 / 700, (x + y) % 64 * 2 + (x % 3) * 8);
    }
    return image;
}

// Each level of `image` halved by averaging 2 x 2 pixels, as many times as
// `level` says (sides stay even for the fixture).
QImage averagedDown(QImage image, int level)
{
    for (int n = 0; n < level; ++n) {
        QImage half(image.width() / 2, image.height() / 2, QImage::Format_RGB32);
        for (int y = 0; y < half.height(); ++y) {
            for (int x = 0; x < half.width(); ++x) {
                int r = 0, g = 0, b = 0;
                for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                    const QRgb p = image.pixel(2 * x + d.x(), 2 * y + d.y());
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
                half.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
            }
        }
        image = half;
    }
    return image;
}

double meanDifference(const QImage &a, const QImage &b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return double(sum) / (3.0 * a.width() * a.height());
}

// A well-formed tile of 16 x 16 pixels whose header declares `length` bytes
// of pixels.
QByteArray tileDeclaring(quint32 length)
{
    QByteArray bytes = encodeTile(QImage(16, 16, QImage::Format_RGB32));
    qToBigEndian(length, bytes.data() + 1);
    return bytes;
}

// A package of one 256 x 256 map in one tile, whose bytes are `tile`; its
// index says the tile lies at `offset`, where it does unless told otherwise.
QByteArray oneTilePackage(const QByteArray &tile, qint64 offset = tp::headerSize)
{
    tp::Index index;
    index.maps.append({mapName, {QSize(tileSize, tileSize), tileSize, 1}, 0, {}});
    index.tiles.append({offset, tile.size(), QCryptographicHash::hash(tile, QCryptographicHash::Sha1)});
    const QByteArray indexBytes = tp::writeIndex(index);
    const tp::Header header{tp::headerSize + tile.size(), indexBytes.size(),
                            QCryptographicHash::hash(indexBytes, QCryptographicHash::Sha1)};
    return tp::writeHeader(header) + tile + indexBytes;
}

// The index of one 256 x 256 map with `places`, its one tile of 10 bytes
// right after the header, as the tiler writes it, with its header.
QPair<QByteArray, tp::Header> indexWithPlaces(const QList<MapPlace> &places, quint32 version = tp::version)
{
    tp::Index index;
    index.maps.append({mapName, {QSize(tileSize, tileSize), tileSize, 1}, 0, places});
    index.tiles.append({tp::headerSize, 10, QByteArray(tp::digestSize, 'x')});
    const QByteArray bytes = tp::writeIndex(index, version);
    return {bytes, {tp::headerSize + 10, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1),
                    version}};
}

// How a place section is damaged. The last place ends the index: name,
// kind, x, y.
enum class PlaceFault { None, CountPastTheEnd, NotUtf8, CutShort, OldHeader, OldIndex };

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// While alive, drops the warnings of tiles "not read for now" and passes on
// every other message.
class RetryWarningsMuted
{
public:
    RetryWarningsMuted() { s_previous = qInstallMessageHandler(&mute); }
    ~RetryWarningsMuted() { qInstallMessageHandler(s_previous); }
    RetryWarningsMuted(const RetryWarningsMuted &) = delete;
    RetryWarningsMuted &operator=(const RetryWarningsMuted &) = delete;

private:
    static void mute(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtWarningMsg || !message.contains(QLatin1StringView(" not read for now: ")))
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

TileKey key(int level, int column, int row)
{
    return {mapName, level, column, row};
}

QList<TileKey> keysOf(const QSignalSpy &spy)
{
    QList<TileKey> keys;
    for (const QList<QVariant> &arguments : spy)
        keys.append(arguments.at(0).value<TileKey>());
    return keys;
}

// Where tile `k` lies in the package at `path`.
tp::PackedTile placeOf(const QString &path, const TileKey &k)
{
    const QByteArray bytes = contents(path);
    QString error;
    const auto header = tp::readHeader(bytes.left(tp::headerSize), bytes.size(), &error);
    const auto index = tp::readIndex(bytes.mid(header->indexOffset), *header, &error);
    return *index->tile(*index->map(mapName), k);
}

// How often each tile was read, counted on the decoders.
class ReadCount
{
public:
    void add(const TileKey &key)
    {
        QMutexLocker lock(&m_mutex);
        ++m_reads[key];
    }
    int of(const TileKey &key) const
    {
        QMutexLocker lock(&m_mutex);
        return m_reads.value(key);
    }

private:
    mutable QMutex m_mutex;
    QHash<TileKey, int> m_reads;
};

#ifdef Q_OS_UNIX
bool makeFifo(const QString &path)
{
    return (!QFile::exists(path) || QFile::remove(path)) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Every file handle the process may open in use, until destroyed.
class FileHandlesUsedUp
{
public:
    FileHandlesUsedUp()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit low = m_limit;
        low.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY))
            m_fds.push_back(fd);
    }
    ~FileHandlesUsedUp()
    {
        for (int fd : m_fds)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    rlimit m_limit{};
    std::vector<int> m_fds;
};
#endif

} // namespace

Q_DECLARE_METATYPE(Passing)
Q_DECLARE_METATYPE(PlaceFault)
Q_DECLARE_METATYPE(Block)

class TestPackageTileSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pyramidDescribesTheMap();
    void tilesMatchTheSource_data();
    void tilesMatchTheSource();
    void mostWantedDecodedFirst();
    void abandonedRequestsGetNothing_data();
    void abandonedRequestsGetNothing();
    void cacheEvictsLeastRecentlyUsed();
    void wantedTilesStayWhateverTheBudget_data();
    void wantedTilesStayWhateverTheBudget();
    void abandonedTilesGiveTheRoomBack_data();
    void abandonedTilesGiveTheRoomBack();
    void damagedTileFailsAlone();
    void tilesKeepTheirPixels_data();
    void tilesKeepTheirPixels();
    void lyingTileRefused_data();
    void lyingTileRefused();
    void damagedPackageNeverCrashes_data();
    void damagedPackageNeverCrashes();
    void passingFailureEndsAtFullDetail_data();
    void passingFailureEndsAtFullDetail();
    void blockingPackageHoldsNoCaller_data();
    void blockingPackageHoldsNoCaller();
    void builtPackageHoldsTheCatalogue();
    void placesReadBackOrRefused_data();
    void placesReadBackOrRefused();
    void placesReachTheSource();
    void builtPackageNamesThePlacesOfEachMap();

private:
    // A source over `path` whose maps are known: the package opened or refused.
    std::unique_ptr<PackageTileSource> sourceFor(const QString &path, qint64 cacheBytes = 64 * tileBytes);
    // One that tries again soon and counts its reads in `reads`, not opened yet.
    static std::unique_ptr<PackageTileSource> retryingSource(
        const QString &path, std::shared_ptr<ReadCount> reads,
        qint64 cacheBytes = PackageTileSource::Options().cacheBytes);

    QTemporaryDir m_dir;
    QImage m_map;
    QString m_package;  // a pristine package of the fixture
    QString m_path;     // a copy of it that each test may damage
};

void TestPackageTileSource::initTestCase()
{
    qRegisterMetaType<TileKey>();
    qRegisterMetaType<Passing>();
    qRegisterMetaType<Block>();
    QVERIFY(m_dir.isValid());
    m_map = fixtureMap();
    const QString image = m_dir.filePath("fixture.png");
    QVERIFY(m_map.save(image));
    m_package = m_dir.filePath("fixture.pak");
    PyramidWriter writer(m_package, tileSize);
    QString error;
    QVERIFY2(writer.open(&error) && writer.add(mapName, image, &error) && writer.finish(&error), qPrintable(error));
}

void TestPackageTileSource::init()
{
    QTest::failOnWarning(QRegularExpression(".*"));
    m_path = m_dir.filePath(QStringLiteral("%1.pak").arg(QTest::currentTestFunction()));
    QFile::remove(m_path);  // a FIFO an earlier row left would block the write
    QVERIFY(write(m_path, contents(m_package)));
}

std::unique_ptr<PackageTileSource> TestPackageTileSource::sourceFor(const QString &path, qint64 cacheBytes)
{
    PackageTileSource::Options options;
    options.cacheBytes = cacheBytes;
    options.decoders = 1;  // one at a time: decoded in the order they are taken
    auto source = std::make_unique<PackageTileSource>(path, QByteArray(), 0, options);
    waitForMaps(*source);
    return source;
}

std::unique_ptr<PackageTileSource> TestPackageTileSource::retryingSource(const QString &path,
                                                                         std::shared_ptr<ReadCount> reads,
                                                                         qint64 cacheBytes)
{
    PackageTileSource::Options options;
    options.cacheBytes = cacheBytes;
    options.decoders = 1;
    options.retryMs = 5;
    options.beforeRead = [reads = std::move(reads)](const TileKey &key) { reads->add(key); };
    return std::make_unique<PackageTileSource>(path, QByteArray(), 0, options);
}

void TestPackageTileSource::pyramidDescribesTheMap()
{
    const auto source = sourceFor(m_path);
    const std::optional<MapPyramid> pyramid = source->pyramid(mapName);
    QVERIFY(pyramid);
    QCOMPARE(pyramid->natural, QSize(1000, 700));
    QCOMPARE(pyramid->tileSize, tileSize);
    QCOMPARE(pyramid->levels, 3);
    QCOMPARE(pyramid->levelSize(2), QSize(250, 175));
    QVERIFY(!source->pyramid(QStringLiteral("images/other.png")));
}

void TestPackageTileSource::tilesMatchTheSource_data()
{
    QTest::addColumn<TileKey>("tile");
    QTest::addColumn<QRect>("region");  // in the level's pixels
    QTest::newRow("full size, top left") << key(0, 0, 0) << QRect(0, 0, 256, 256);
    QTest::newRow("full size, inner") << key(0, 1, 1) << QRect(256, 256, 256, 256);
    QTest::newRow("full size, bottom right edge") << key(0, 3, 2) << QRect(768, 512, 232, 188);
    QTest::newRow("half size, right edge") << key(1, 1, 0) << QRect(256, 0, 244, 256);
    QTest::newRow("quarter size, whole map") << key(2, 0, 0) << QRect(0, 0, 250, 175);
}

void TestPackageTileSource::tilesMatchTheSource()
{
    QFETCH(TileKey, tile);
    QFETCH(QRect, region);
    const auto source = sourceFor(m_path);
    QObject view;
    QSignalSpy ready(source.get(), &TileSource::tileReady);
    source->request(&view, {tile});
    QTRY_COMPARE(ready.count(), 1);
    const QImage image = source->tile(tile);
    QCOMPARE(image.size(), region.size());
    const QImage expected = averagedDown(m_map, tile.level).copy(region);
    if (tile.level == 0)
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), expected);
    else
        QVERIFY2(meanDifference(image, expected) < 2.0, "the level is not the map scaled down");
}

void TestPackageTileSource::mostWantedDecodedFirst()
{
    const auto source = sourceFor(m_path);
    QObject view;
    QSignalSpy ready(source.get(), &TileSource::tileReady);
    const QList<TileKey> wanted = {key(0, 2, 1), key(0, 0, 0), key(1, 1, 1), key(0, 3, 2), key(2, 0, 0)};
    source->request(&view, wanted);
    QTRY_COMPARE(ready.count(), wanted.size());
    QCOMPARE(keysOf(ready), wanted);
    for (const TileKey &k : wanted)
        QVERIFY(!source->tile(k).isNull());
}

void TestPackageTileSource::abandonedRequestsGetNothing_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("withdrawn") << false;
    QTest::newRow("requester destroyed") << true;
}

void TestPackageTileSource::abandonedRequestsGetNothing()
{
    QFETCH(bool, destroyed);
    // The decoder held in its first read until the request is abandoned,
    // however fast it runs.
    const auto held = std::make_shared<QSemaphore>();
    PackageTileSource::Options options;
    options.decoders = 1;
    options.beforeRead = [held, first = std::make_shared<std::atomic_bool>(true)](const TileKey &) {
        if (first->exchange(false))
            held->acquire();
    };
    const auto source = std::make_unique<PackageTileSource>(m_path, QByteArray(), 0, options);
    waitForMaps(*source);
    QSignalSpy ready(source.get(), &TileSource::tileReady);
    QSignalSpy failed(source.get(), &TileSource::tileFailed);
    QList<TileKey> abandoned;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            abandoned.append(key(0, column, row));
    }
    auto gone = std::make_unique<QObject>();
    source->request(gone.get(), abandoned);
    if (destroyed)
        gone.reset();
    else
        source->request(gone.get(), {});
    held->release();

    // Tiles are decoded one at a time, in order: once a later request is
    // served, nothing of the abandoned one can still come.
    QObject other;
    source->request(&other, {key(2, 0, 0)});
    QTRY_COMPARE(ready.count(), 1);
    QCOMPARE(keysOf(ready), QList<TileKey>{key(2, 0, 0)});
    QVERIFY(failed.isEmpty());
    // At most the tile already being decoded was finished; the rest were dropped.
    const auto decoded = std::count_if(abandoned.cbegin(), abandoned.cend(),
                                       [&](const TileKey &k) { return !source->tile(k).isNull(); });
    QVERIFY2(decoded <= 1, qPrintable(QStringLiteral("%1 abandoned tiles decoded").arg(decoded)));
}

void TestPackageTileSource::cacheEvictsLeastRecentlyUsed()
{
    const auto source = sourceFor(m_path, 3 * tileBytes);
    QObject view;
    QSignalSpy ready(source.get(), &TileSource::tileReady);
    const TileKey first = key(0, 0, 0), second = key(0, 1, 0), third = key(0, 2, 0), fourth = key(0, 0, 1);
    source->request(&view, {first, second, third});
    QTRY_COMPARE(ready.count(), 3);
    QVERIFY(!source->tile(first).isNull());  // now used more recently than the second

    source->request(&view, {fourth});
    QTRY_COMPARE(ready.count(), 4);
    QVERIFY(source->tile(second).isNull());
    for (const TileKey &k : {first, third, fourth})
        QVERIFY(!source->tile(k).isNull());

    // Asked for again, the evicted tile is decoded again.
    source->request(&view, {second});
    QTRY_COMPARE(ready.count(), 5);
    QVERIFY(!source->tile(second).isNull());
}

void TestPackageTileSource::wantedTilesStayWhateverTheBudget_data()
{
    QTest::addColumn<int>("budget");  // in tiles
    QTest::addColumn<QList<QList<TileKey>>>("requests");  // one after the other, each served in full

    QList<TileKey> level0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            level0.append(key(0, column, row));
    }
    QTest::newRow("more tiles wanted than the budget holds") << 4 << QList<QList<TileKey>>{level0};
    // The second tile, cached but least recently used when it is wanted
    // again, is announced at once; the decodes after it must not evict it.
    QTest::newRow("wanted again while least recently used")
        << 3 << QList<QList<TileKey>>{{key(0, 0, 0), key(0, 1, 0), key(0, 2, 0)}, {key(0, 3, 0)},
                                     {key(0, 1, 0), key(0, 0, 1), key(0, 1, 1)}};
}

void TestPackageTileSource::wantedTilesStayWhateverTheBudget()
{
    QFETCH(int, budget);
    QFETCH(QList<QList<TileKey>>, requests);
    const MapsDebugLog log;
    const auto source = sourceFor(m_path, budget * tileBytes);
    QObject view;
    QSignalSpy ready(source.get(), &TileSource::tileReady);
    const auto announced = [&ready] {
        const QList<TileKey> keys = keysOf(ready);
        return QSet<TileKey>(keys.cbegin(), keys.cend());
    };
    for (const QList<TileKey> &keys : requests) {
        ready.clear();
        source->request(&view, keys);
        QTRY_COMPARE(announced(), QSet<TileKey>(keys.cbegin(), keys.cend()));
        QVERIFY(tileDecodersIdle(log));  // nothing more decoded than asked for
        for (const TileKey &k : keys)
            QVERIFY2(!source->tile(k).isNull(), qPrintable(QStringLiteral("tile %1/%2/%3 is gone")
                                                               .arg(k.level).arg(k.column).arg(k.row)));
    }
}

void TestPackageTileSource::abandonedTilesGiveTheRoomBack_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("withdrawn") << false;
    QTest::newRow("requester destroyed") << true;
}

void TestPackageTileSource::abandonedTilesGiveTheRoomBack()
{
    QFETCH(bool, destroyed);
    constexpr int budget = 3;
    const auto source = sourceFor(m_path, budget * tileBytes);
    QList<TileKey> level0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            level0.append(key(0, column, row));
    }
    auto view = std::make_unique<QObject>();
    QSignalSpy ready(source.get(), &TileSource::tileReady);
    source->request(view.get(), level0);
    QTRY_COMPARE(ready.count(), level0.size());
    if (destroyed)
        view.reset();
    else
        source->request(view.get(), {});
    const auto held = std::count_if(level0.cbegin(), level0.cend(),
                                    [&](const TileKey &k) { return !source->tile(k).isNull(); });
    QCOMPARE(int(held), budget);
}

void TestPackageTileSource::damagedTileFailsAlone()
{
    const TileKey damaged = key(0, 1, 1);
    const tp::PackedTile place = placeOf(m_path, damaged);
    QByteArray bytes = contents(m_path);
    bytes[place.offset + place.size / 2] = char(bytes[place.offset + place.size / 2] ^ 0x40);
    QVERIFY(write(m_path, bytes));

    const auto reads = std::make_shared<ReadCount>();
    const auto source = retryingSource(m_path, reads);
    QObject view;
    QSignalSpy ready(source.get(), &TileSource::tileReady);
    QSignalSpy failed(source.get(), &TileSource::tileFailed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("tile 0/1/1 of images/fixture.png left empty.*damaged"));
    source->request(&view, {key(0, 0, 1), damaged, key(0, 2, 1)});
    QTRY_COMPARE(ready.count() + failed.count(), 3);
    QCOMPARE(keysOf(failed), QList<TileKey>{damaged});
    QCOMPARE(keysOf(ready), (QList<TileKey>{key(0, 0, 1), key(0, 2, 1)}));
    QVERIFY(source->tile(damaged).isNull());

    // Asked again, it fails again, without another warning, and is not read
    // again: not even while a tile that cannot be read for now (the package
    // removed) is tried again and again beside it.
    QVERIFY(QFile::remove(m_path));
    const TileKey retried = key(0, 3, 2);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("tile 0/3/2 of images/fixture.png not read for now"));
    source->request(&view, {damaged, retried});
    QTRY_COMPARE(failed.count(), 2);
    QTRY_VERIFY(reads->of(retried) >= 3);
    QCOMPARE(reads->of(damaged), 1);
    QCOMPARE(failed.count(), 2);
    QCOMPARE(ready.count(), 2);
}

void TestPackageTileSource::tilesKeepTheirPixels_data()
{
    QTest::addColumn<QImage>("tile");
    QImage translucent(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y) {
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qRgba(x, y, (x * y) % 256, (x + 2 * y) % 256));
    }
    QTest::newRow("opaque") << m_map.copy(0, 0, tileSize, tileSize);
    QTest::newRow("translucent") << translucent;
    QTest::newRow("an edge tile, odd sizes") << m_map.copy(987, 0, 13, 201);
    QTest::newRow("another pixel format") << m_map.copy(0, 0, 40, 30).convertToFormat(QImage::Format_RGB888);
}

void TestPackageTileSource::tilesKeepTheirPixels()
{
    QFETCH(QImage, tile);
    QString error;
    const auto memory = TileMemory::create(tileBytes);
    const QImage decoded = decodeTile(encodeTile(tile), tile.size(), *memory, &error);
    QVERIFY2(!decoded.isNull(), qPrintable(error));
    const QImage::Format expected = tile.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QCOMPARE(decoded.format(), expected);
    QCOMPARE(decoded, tile.convertToFormat(expected));
}

void TestPackageTileSource::lyingTileRefused_data()
{
    QTest::addColumn<QByteArray>("tile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("declares 4 GiB") << tileDeclaring(0xffffffffu) << "declares 4294967295 bytes";
    QTest::newRow("declares one pixel") << tileDeclaring(4) << "declares 4 bytes";
    QTest::newRow("smaller than its place") << encodeTile(QImage(128, 256, QImage::Format_RGB32))
                                            << "declares 131072 bytes";
    QTest::newRow("not a tile") << QByteArray(4000, 'x') << "has no known pixel format (byte 120)";
    QTest::newRow("too short to declare anything") << QByteArray("O\0\4", 3) << "is too short";
    QByteArray cut = encodeTile(m_map.copy(0, 0, tileSize, tileSize));
    cut.truncate(cut.size() / 2);
    QTest::newRow("pixels cut short") << cut << "cannot be decoded";
    // Streams that are whole but do not hold the pixels they declare.
    const quint32 tileLength = tileSize * tileSize * 4;
    QTest::newRow("fewer pixels than declared") << tileDeclaring(tileLength) << "cannot be decoded";
    QByteArray more = encodeTile(QImage(2 * tileSize, tileSize, QImage::Format_RGB32));
    qToBigEndian(tileLength, more.data() + 1);
    QTest::newRow("more pixels than declared") << more << "cannot be decoded";
    QByteArray checksum = encodeTile(m_map.copy(0, 0, tileSize, tileSize));
    checksum[checksum.size() - 1] = char(checksum.at(checksum.size() - 1) ^ 0x01);
    QTest::newRow("checksum wrong") << checksum << "cannot be decoded";
}

void TestPackageTileSource::lyingTileRefused()
{
    QFETCH(QByteArray, tile);
    QFETCH(QString, reason);
    QVERIFY(write(m_path, oneTilePackage(tile)));
    const auto source = sourceFor(m_path);
    QObject view;
    QSignalSpy failed(source.get(), &TileSource::tileFailed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("left empty.*" + QRegularExpression::escape(reason)));
    source->request(&view, {key(0, 0, 0)});
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(source->tile(key(0, 0, 0)).isNull());
}

void TestPackageTileSource::damagedPackageNeverCrashes_data()
{
    using Damage = std::function<QByteArray(QByteArray)>;
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("warning");
    const Damage truncated = [](QByteArray b) { return b.left(b.size() / 2); };
    const Damage emptied = [](QByteArray) { return QByteArray(); };
    const Damage headerZeroed = [](QByteArray b) { return b.replace(0, tp::headerSize, QByteArray(tp::headerSize, 0)); };
    const Damage indexFlipped = [](QByteArray b) { b[b.size() - 5] = char(b[b.size() - 5] ^ 1); return b; };
    const Damage indexMoved = [](QByteArray b) { qToLittleEndian<qint64>(8, b.data() + 16); return b; };
    // Offsets so large that adding a length to them overflows.
    constexpr qint64 farthest = std::numeric_limits<qint64>::max();
    const Damage indexPastAll = [](QByteArray b) { qToLittleEndian<qint64>(farthest, b.data() + 16); return b; };
    const Damage tilePastAll = [](QByteArray) {
        return oneTilePackage(encodeTile(QImage(256, 256, QImage::Format_RGB32)), farthest - 8);
    };
    QTest::newRow("truncated") << truncated << "no map can be shown.*does not fit";
    QTest::newRow("empty") << emptied << "no map can be shown.*not a map package";
    QTest::newRow("header zeroed") << headerZeroed << "no map can be shown.*not a map package";
    QTest::newRow("index damaged") << indexFlipped << "no map can be shown.*damaged or foreign";
    QTest::newRow("index moved") << indexMoved << "no map can be shown.*does not fit";
    QTest::newRow("index past every offset") << indexPastAll << "no map can be shown.*does not fit";
    QTest::newRow("tile past every offset") << tilePastAll << "no map can be shown.*a tile lies outside";
    QTest::newRow("removed") << Damage() << "no map can be shown.*cannot be opened: .";
}

void TestPackageTileSource::damagedPackageNeverCrashes()
{
    using Damage = std::function<QByteArray(QByteArray)>;
    QFETCH(Damage, damage);
    QFETCH(QString, warning);
    if (damage)
        QVERIFY(write(m_path, damage(contents(m_path))));
    else
        QVERIFY(QFile::remove(m_path));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    const auto source = sourceFor(m_path);
    QVERIFY(source->knowsMaps());
    QVERIFY(!source->pyramid(mapName));
}

void TestPackageTileSource::passingFailureEndsAtFullDetail_data()
{
    QTest::addColumn<Passing>("passing");
    QTest::addColumn<QString>("reason");
    const QString changed = "the map package .*%1.pak has changed: \\d+ bytes where it had \\d+";
    QTest::newRow("truncated, then restored") << Passing::Truncated << changed;
    QTest::newRow("replaced, then restored") << Passing::Replaced << changed;
    QTest::newRow("removed, then restored")
        << Passing::Removed << "the map package .*%1.pak cannot be opened: .";
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO in its place, then the file")
        << Passing::Fifo << "the map package .*%1.pak is not a regular file";
    QTest::newRow("no file handle left, then one")
        << Passing::NoFileHandle << "the map package .*%1.pak cannot be opened: Too many open files";
#endif
}

void TestPackageTileSource::passingFailureEndsAtFullDetail()
{
    QFETCH(Passing, passing);
    QFETCH(QString, reason);
    MapsDebugLog log;
    // Tiles no view wants are not kept: those withdrawn are read again.
    const auto source = retryingSource(m_path, std::make_shared<ReadCount>(), 0);
    waitForMaps(*source);
    QVERIFY(source->pyramid(mapName));
    const QByteArray pristine = contents(m_path);

#ifdef Q_OS_UNIX
    std::optional<FileHandlesUsedUp> usedUp;
#endif
    const auto breakPackage = [&] {
        switch (passing) {
        case Passing::Truncated: return write(m_path, pristine.left(pristine.size() / 2));
        case Passing::Replaced:
            return write(m_path, oneTilePackage(encodeTile(QImage(8, 8, QImage::Format_RGB32))));
        case Passing::Removed: return QFile::remove(m_path);
#ifdef Q_OS_UNIX
        case Passing::Fifo: return makeFifo(m_path);
        // The decoder's thread runs already (it opened the package): one
        // started now could not make its event loop's pipe.
        case Passing::NoFileHandle: usedUp.emplace(); return true;
#else
        default: return false;  // not on this system
#endif
        }
        return false;
    };
    QVERIFY(breakPackage());

    const QList<TileKey> wanted = {key(0, 1, 1), key(1, 0, 0)};
    const QString escaped = QRegularExpression::escape(QTest::currentTestFunction());
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("tile 0/1/1 of images/fixture.png not read for now: " + reason.arg(escaped)));
    QObject view;
    QSignalSpy ready(source.get(), &TileSource::tileReady);
    QSignalSpy failed(source.get(), &TileSource::tileFailed);
    source->request(&view, wanted);
    // Tried again and again, warned of once, and neither announced ready nor
    // failed for good.
    for (const TileKey &k : wanted)
        QTRY_VERIFY(tileReadAgainLater(log, k, 3));
#ifdef Q_OS_UNIX
    usedUp.reset();
#endif
    QVERIFY(ready.isEmpty());
    QVERIFY(failed.isEmpty());

    // The file itself is written back, in place: Windows refuses to remove a
    // file that the source may hold open. Only a FIFO has to go first. Retries
    // that read it half written warn again, as many times as timing has it.
    const RetryWarningsMuted muted;
    if (passing == Passing::Fifo)
        QVERIFY(QFile::remove(m_path));
    if (passing != Passing::NoFileHandle)
        QVERIFY(write(m_path, pristine));
    const auto announced = [&ready] {
        const QList<TileKey> keys = keysOf(ready);
        return QSet<TileKey>(keys.cbegin(), keys.cend());
    };
    QTRY_COMPARE(announced(), QSet<TileKey>(wanted.cbegin(), wanted.cend()));
    QVERIFY(failed.isEmpty());
    for (const TileKey &k : wanted)
        QVERIFY(!source->tile(k).isNull());

    // Read at last, a tile counts its failures from the start again: withdrawn
    // and broken anew, its first failure is the first in a row.
    source->request(&view, {});
    log.clear();
    QVERIFY(breakPackage());
    source->request(&view, wanted);
    for (const TileKey &k : wanted) {
        QTRY_VERIFY(tileReadAgainLater(log, k));
        QVERIFY(tileReadAgainLater(log, k, 1));
    }
}

void TestPackageTileSource::blockingPackageHoldsNoCaller_data()
{
    QTest::addColumn<Block>("block");
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO with no writer, before the package is open") << Block::FifoBeforeOpen;
    QTest::newRow("a FIFO with no writer put in its place once open") << Block::FifoWhileOpen;
#endif
    QTest::newRow("a read that never returns") << Block::ReadNeverReturns;
}

// Each call returns at once, and so does the source's destruction: within
// the test's time limit at all, since nothing that blocks is ever waited on.
void TestPackageTileSource::blockingPackageHoldsNoCaller()
{
    QFETCH(Block, block);
    // A decoder held inside its read for as long as the test says.
    struct Gate
    {
        QSemaphore entered;
        QSemaphore open;
    };
    const auto gate = std::make_shared<Gate>();
    PackageTileSource::Options options;
    options.decoders = 1;
    if (block == Block::ReadNeverReturns)
        options.beforeRead = [gate](const TileKey &) { gate->entered.release(); gate->open.acquire(); };
#ifdef Q_OS_UNIX
    if (block == Block::FifoBeforeOpen)
        QVERIFY(makeFifo(m_path));
#endif
    // Only for a decoder that ends: one held may write once the log is gone.
    std::optional<MapsDebugLog> log;
    if (block == Block::FifoWhileOpen)
        log.emplace();
    auto source = std::make_unique<PackageTileSource>(m_path, QByteArray(), 0, options);
    const QRegularExpression notRegular("the map package .* is not a regular file");

    if (block == Block::FifoBeforeOpen) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no map can be shown: " + notRegular.pattern()));
        QVERIFY(!source->pyramid(mapName));
        QTRY_VERIFY(source->knowsMaps());
        QVERIFY(!source->pyramid(mapName));
    } else {
        waitForMaps(*source);
        QVERIFY(source->pyramid(mapName));
        QObject view;
#ifdef Q_OS_UNIX
        if (block == Block::FifoWhileOpen) {
            QVERIFY(makeFifo(m_path));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not read for now: " + notRegular.pattern()));
        }
#endif
        source->request(&view, {key(0, 1, 1), key(0, 2, 1)});
        if (block == Block::ReadNeverReturns) {
            QVERIFY(gate->entered.tryAcquire(1, 30000));
            QTest::ignoreMessage(QtWarningMsg, "a map tile decoder did not end; left behind");
        } else {
            QTRY_VERIFY(tileReadAgainLater(*log, key(0, 1, 1), 2));  // read again, as the FIFO stays
        }
    }
    source.reset();
    // Let go, the held decoder ends its tile and finds no one to give it to.
    gate->open.release();
}

void TestPackageTileSource::builtPackageHoldsTheCatalogue()
{
    // The package built with the portal, beside the test as beside the portal.
    PackageTileSource built;
    waitForMaps(built);
    for (const KtvsCardData &card : mapCatalogue) {
        const auto pyramid = built.pyramid(card.imagePath.toString());
        QVERIFY2(pyramid && !pyramid->natural.isEmpty(), qPrintable(card.imagePath.toString()));
        QCOMPARE(pyramid->tileSize, tileSize);
    }
    QObject view;
    QSignalSpy ready(&built, &TileSource::tileReady);
    const MapPyramid valmorin = *built.pyramid(QStringLiteral("images/carteKTVS-REVUA3.png"));
    const TileKey whole{QStringLiteral("images/carteKTVS-REVUA3.png"), valmorin.levels - 1, 0, 0};
    built.request(&view, {whole});
    QTRY_COMPARE(ready.count(), 1);
    QCOMPARE(built.tile(whole).size(), valmorin.levelSize(valmorin.levels - 1));
}

void TestPackageTileSource::placesReadBackOrRefused_data()
{
    QTest::addColumn<QList<MapPlace>>("places");
    QTest::addColumn<PlaceFault>("fault");
    QTest::addColumn<QString>("refusal");  // empty: read back as written (none from a version 2 index)

    const MapPlace charenne{QStringLiteral("CHARENNE"), QStringLiteral("ville"), {10, 20}};
    const MapPlace etienne{QStringLiteral("Saint-Étienne-d’Orvanne"), QStringLiteral("village"), {255, 255}};
    const QList<MapPlace> two{charenne, etienne};
    auto with = [](const QString &name, const QString &kind, QPoint at) { return QList<MapPlace>{{name, kind, at}}; };
    QTest::newRow("two places, accents, at the last pixel") << two << PlaceFault::None << "";
    QTest::newRow("none") << QList<MapPlace>{} << PlaceFault::None << "";
    QTest::newRow("a name of 200 bytes") << with(QString(200, u'a'), "lac", {0, 0}) << PlaceFault::None << "";
    QTest::newRow("past the right edge") << with("Est", "ville", {256, 0}) << PlaceFault::None << "Est lies outside";
    QTest::newRow("above the top") << with("Nord", "ville", {0, -1}) << PlaceFault::None << "Nord lies outside";
    QTest::newRow("no name") << with("", "ville", {1, 1}) << PlaceFault::None << "is damaged";
    QTest::newRow("no kind") << with("Sud", "", {1, 1}) << PlaceFault::None << "is damaged";
    QTest::newRow("a name of 201 bytes") << with(QString(201, u'a'), "lac", {0, 0}) << PlaceFault::None
                                        << "is damaged";
    QTest::newRow("a control character") << with(QStringLiteral("Lac\tBleu"), "lac", {0, 0}) << PlaceFault::None
                                        << "is damaged";
    QTest::newRow("not UTF-8") << two << PlaceFault::NotUtf8 << "is damaged";
    QTest::newRow("more places than bytes") << two << PlaceFault::CountPastTheEnd << "the places of";
    QTest::newRow("cut short") << two << PlaceFault::CutShort << "is damaged";
    QTest::newRow("version 2 header over places") << two << PlaceFault::OldHeader << "bytes left over";
    QTest::newRow("version 2 index, read with none") << two << PlaceFault::OldIndex << "";
}

void TestPackageTileSource::placesReadBackOrRefused()
{
    QFETCH(QList<MapPlace>, places);
    QFETCH(PlaceFault, fault);
    QFETCH(QString, refusal);
    auto [bytes, header] = indexWithPlaces(places, fault == PlaceFault::OldIndex ? 2 : tp::version);
    switch (fault) {
    case PlaceFault::None:
        break;
    case PlaceFault::CountPastTheEnd:
        // The map's count of places comes right after its one tile.
        qToLittleEndian<quint32>(0x7FFFFFFF, bytes.data() + indexWithPlaces({}).first.size() - 4);
        break;
    case PlaceFault::NotUtf8: {
        const qsizetype nameAt = bytes.size() - 8 - 2 - places.last().kind.toUtf8().size()
                               - places.last().name.toUtf8().size();
        bytes[nameAt] = char(0xFF);
        bytes[nameAt + 1] = char(0xFE);
        break;
    }
    case PlaceFault::CutShort:
        bytes.chop(3);
        break;
    case PlaceFault::OldHeader:
        header.version = 2;
        break;
    case PlaceFault::OldIndex:
        places.clear();
        break;
    }
    // The header as the package gives it, read back: either version is taken.
    QString error;
    const auto read = tp::readHeader(tp::writeHeader(header), header.indexOffset + header.indexSize, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->version, header.version);
    const auto index = tp::readIndex(bytes, *read, &error);
    if (refusal.isEmpty()) {
        QVERIFY2(index, qPrintable(error));
        QCOMPARE(index->maps.first().places, places);
        QCOMPARE(tp::writeIndex(*index, header.version), bytes);
    } else {
        QVERIFY(!index);
        QVERIFY2(error.contains(refusal), qPrintable(error));
    }
}

void TestPackageTileSource::placesReachTheSource()
{
    // The tiler's writer packs a sidecar's places; the source gives them back.
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("map.png"));
    QVERIFY(fixtureMap().save(image));
    QVERIFY(write(placesFilePath(image), "# name\tkind\tx\ty\n"
                                         "CHARENNE\tville\t999\t699\n\n"
                                         "Lac de G\xc3\xa9rvois\tlac\t10.4\t20.6\r\n"));
    QString error;
    const auto places = readPlacesFile(image, &error);
    QVERIFY2(places, qPrintable(error));
    const QString package = dir.filePath(QStringLiteral("places.pak"));
    PyramidWriter writer(package, tileSize);
    QVERIFY(writer.open(&error) && writer.add(mapName, image, &error, *places) && writer.finish(&error));
    const auto source = std::make_unique<PackageTileSource>(package, QByteArray(), 0, PackageTileSource::Options());
    waitForMaps(*source);
    const QList<MapPlace> expected{{QStringLiteral("CHARENNE"), QStringLiteral("ville"), {999, 699}},
                                   {QStringLiteral("Lac de Gérvois"), QStringLiteral("lac"), {10, 21}}};
    QCOMPARE(source->places(mapName), expected);

    // A place off the image fails the writer, naming the place and the image.
    PyramidWriter off(dir.filePath(QStringLiteral("off.pak")), tileSize);
    QVERIFY(off.open(&error));
    QVERIFY(!off.add(mapName, image, &error, {{QStringLiteral("Loin"), QStringLiteral("ville"), {1000, 0}}}));
    QVERIFY2(error.contains(QStringLiteral("Loin of ") + image), qPrintable(error));
}

void TestPackageTileSource::builtPackageNamesThePlacesOfEachMap()
{
    // The package built with the portal holds the places of each map's sidecar.
    PackageTileSource built;
    waitForMaps(built);
    for (const KtvsCardData &card : mapCatalogue) {
        QString error;
        const auto sidecar = readPlacesFile(QStringLiteral(KORIV_SOURCE_DIR "/") + card.imagePath.toString(), &error);
        QVERIFY2(sidecar, qPrintable(error));
        QVERIFY2(!sidecar->isEmpty(), qPrintable(card.imagePath.toString()));
        QCOMPARE(built.places(card.imagePath.toString()), *sidecar);
    }
}

QTEST_GUILESS_MAIN(TestPackageTileSource)
#include "tst_packagetilesource.moc"
