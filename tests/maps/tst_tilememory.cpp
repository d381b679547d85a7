// The memory decoded tiles live in: blocks come back when their images are
// gone and are used again, so the memory held follows the tiles alive at
// once, never the number decoded; images stay whole however long they live.

#include "support/MapsDebugLog.h"
#include "tiles/TileCodec.h"
#include "tiles/TileMemory.h"

#include <QTest>

#include <list>

using namespace koriv;

namespace {

constexpr int tileSize = 256;
constexpr qsizetype tileBytes = qsizetype(tileSize) * tileSize * 4;
constexpr qsizetype chunkBytes = 2 * 1024 * 1024;

// A tile whose pixels say which of several tiles it is and where they lie.
QImage numberedTile(int number, QSize size = {tileSize, tileSize})
{
    QImage tile(size, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, qRgb(number % 256, x % 256, (y + number) % 256));
    }
    return tile;
}

QImage decoded(const QByteArray &bytes, QSize size, TileMemory &memory)
{
    QString error;
    return decodeTile(bytes, size, memory, &error);
}

} // namespace

class TestTileMemory : public QObject
{
    Q_OBJECT

private slots:
    void heldMemoryFollowsTilesAlive_data();
    void heldMemoryFollowsTilesAlive();
    void imagesOutliveTheirMemory();
};

void TestTileMemory::heldMemoryFollowsTilesAlive_data()
{
    QTest::addColumn<int>("alive");        // tiles kept at once, the oldest let go first
    QTest::addColumn<bool>("withFailures");  // every other decode fails on damaged pixels
    QTest::newRow("one at a time") << 1 << false;
    QTest::newRow("a view's worth") << 20 << false;
    QTest::newRow("a view's worth, half of them damaged") << 20 << true;
    QTest::newRow("a whole cache") << 96 << false;
}

void TestTileMemory::heldMemoryFollowsTilesAlive()
{
    QFETCH(int, alive);
    QFETCH(bool, withFailures);
    const MapsDebugLog log;  // a line for each chunk taken
    const auto memory = TileMemory::create(tileBytes);
    constexpr int kinds = 10;
    QList<QByteArray> encoded;
    for (int k = 0; k < kinds; ++k)
        encoded.append(encodeTile(numberedTile(k)));
    QByteArray damaged = encoded.first();
    damaged.truncate(damaged.size() / 2);

    std::list<std::pair<int, QImage>> kept;  // which tile, its image
    for (int n = 0; n < 10 * alive + 50; ++n) {
        const bool fails = withFailures && n % 2 == 1;
        const QImage image = decoded(fails ? damaged : encoded[n % kinds], {tileSize, tileSize}, *memory);
        QCOMPARE(image.isNull(), fails);
        if (fails)
            continue;
        kept.emplace_back(n % kinds, image);
        if (int(kept.size()) > alive)
            kept.pop_front();
    }
    // The most blocks ever in use at once is alive + 1: the new tile is
    // decoded before the oldest is let go.
    const qsizetype blocksPerChunk = chunkBytes / tileBytes;
    QCOMPARE(log.linesStartingWith(u"tile memory: chunk ").size(), (alive + 1 + blocksPerChunk - 1) / blocksPerChunk);
    // No block was handed out again while an image still stood on it.
    for (const auto &[kind, image] : kept)
        QCOMPARE(image, numberedTile(kind));
}

void TestTileMemory::imagesOutliveTheirMemory()
{
    auto memory = TileMemory::create(tileBytes);
    const QImage edge = decoded(encodeTile(numberedTile(3, {13, 201})), {13, 201}, *memory);
    const QImage full = decoded(encodeTile(numberedTile(4)), {tileSize, tileSize}, *memory);
    memory.reset();  // as when the tile source goes before a view's last image
    QCOMPARE(edge, numberedTile(3, {13, 201}));
    QCOMPARE(full, numberedTile(4));
}

QTEST_GUILESS_MAIN(TestTileMemory)
#include "tst_tilememory.moc"
