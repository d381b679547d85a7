/*
 * Checks, without any window, which tiles a map view asks for, what it draws in each place and
 * when it counts as finished. MapCoverage gives the answers for a MapPyramid, the levels of a map,
 * and a MapViewport, the part in view; tiles reach it through a lookup function that TilesAtHand
 * backs with images made in memory. Failures are marked on the coverage before it is asked
 * anything. Each _data function fills a table, and the test of the same name runs once per row.
 */
#include "maps/view/MapCoverage.h"

#include "tiles/TilePackageFormat.h"

#include <QHash>
#include <QTest>

#include <algorithm>

using namespace koriv;

namespace {

const QString map = QStringLiteral("images/test.png");

MapPyramid pyramidOf(QSize natural, int tileSize = 256)
{
    // The level count is worked out from the size, so the two cannot disagree: 1024 x 1024 gets
    // levels 0 to 2, 200 x 150 level 0 alone.
    return {natural, tileSize, tilepackage::levelCount(natural, tileSize)};
}

// The tiles a test has "decoded": every tile of the given levels.
class TilesAtHand
{
public:
    TilesAtHand(const MapPyramid &pyramid, const QList<int> &levels)
    {
        for (int level : levels) {
            for (int row = 0; row < pyramid.rows(level); ++row) {
                for (int column = 0; column < pyramid.columns(level); ++column) {
                    const TileKey key{map, level, column, row};
                    QImage tile(pyramid.tileRect(key).size(), QImage::Format_RGB32);
                    tile.fill(Qt::white);
                    m_tiles.insert(key, tile);
                }
            }
        }
    }
    void drop(const TileKey &key) { m_tiles.remove(key); }
    // The function points to this object and holds no copy of the tiles: it must not outlive it,
    // and a tile dropped later is gone for it too. A key that is not in the hash gives a null
    // QImage, which means not at hand.
    MapCoverage::TileAtHand lookup() const
    {
        return [this](const TileKey &key) { return m_tiles.value(key); };
    }

private:
    QHash<TileKey, QImage> m_tiles;
};

// A coverage of `pyramid` in which the `failed` tiles failed to decode.
MapCoverage coverageWith(const MapPyramid &pyramid, const QList<TileKey> &failed)
{
    MapCoverage coverage(map, pyramid);
    for (const TileKey &key : failed)
        coverage.markFailed(key);
    return coverage;
}

// The map at its natural size in a view just as large: every tile of level
// 0 is visible, each at its own place.
MapViewport wholeMapAt100(const MapPyramid &pyramid)
{
    // Nothing is scaled or shifted here, so a piece's target in the view equals the tile's own
    // rectangle in the map, and the tests can compare the two directly.
    return MapViewport(pyramid.natural, pyramid.natural, 1.0);
}

} // namespace

Q_DECLARE_METATYPE(koriv::TileKey)
Q_DECLARE_METATYPE(koriv::MapCoverage::Piece::Fill)

class TestMapCoverage : public QObject
{
    Q_OBJECT

private slots:
    void wantedAsksForTheCoarsestLevelFirstAndNeverAFailedTile_data();
    void wantedAsksForTheCoarsestLevelFirstAndNeverAFailedTile();
    void standInIsTheFinestCoarserTileAtHandCutToTheArea_data();
    void standInIsTheFinestCoarserTileAtHandCutToTheArea();
    void completeOnceEveryVisibleTileIsAtHandOrFailed_data();
    void completeOnceEveryVisibleTileIsAtHandOrFailed();
    void frameHoldsTheVisibleTilesThatMeetTheDirtyArea();
};

void TestMapCoverage::wantedAsksForTheCoarsestLevelFirstAndNeverAFailedTile_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QList<TileKey>>("failed");
    QTest::addColumn<TileKey>("first");
    QTest::addColumn<int>("count");

    // 2000 x 1500 in a 1000-px view: drawn from level 1 (1000 x 750, 4 x 3
    // tiles), with level 3 as the single coarsest tile.
    QTest::newRow("default view, nothing failed")
        << QSize(2000, 1500) << QSize(1000, 800) << QList<TileKey>{} << TileKey{map, 3, 0, 0} << 13;
    // Keys read level, column, row. Tile (2, 1) is one of the twelve of level 1, so 1 + 11 = 12
    // are left to ask for.
    QTest::newRow("a visible tile failed")
        << QSize(2000, 1500) << QSize(1000, 800) << QList<TileKey>{{map, 1, 2, 1}} << TileKey{map, 3, 0, 0} << 12;
    // Without level 3 the list opens with the tile in the middle: the centre of 1000 x 750 is
    // (500, 375), which lies between 256 and 512 both ways, in tile (1, 1).
    QTest::newRow("the coarsest tile failed")
        << QSize(2000, 1500) << QSize(1000, 800) << QList<TileKey>{{map, 3, 0, 0}} << TileKey{map, 1, 1, 1} << 12;
    // A map of one tile: its only level is both the coarsest and the needed one.
    QTest::newRow("one tile, asked for once")
        << QSize(200, 150) << QSize(1000, 800) << QList<TileKey>{} << TileKey{map, 0, 0, 0} << 1;
}

void TestMapCoverage::wantedAsksForTheCoarsestLevelFirstAndNeverAFailedTile()
{
    QFETCH(QSize, natural);
    QFETCH(QSize, view);
    QFETCH(QList<TileKey>, failed);
    QFETCH(TileKey, first);
    QFETCH(int, count);

    const MapPyramid pyramid = pyramidOf(natural);
    const MapCoverage coverage = coverageWith(pyramid, failed);
    const MapViewport viewport(natural, view, 1.0);
    const QList<TileKey> wanted = coverage.wanted(viewport);

    // Has to come before first(), which needs a list that is not empty; a failed QCOMPARE leaves
    // the function here.
    QCOMPARE(wanted.size(), count);
    QCOMPARE(wanted.first(), first);
    // A set drops repeats, so equal sizes mean that no tile is asked for twice.
    QCOMPARE(QSet<TileKey>(wanted.cbegin(), wanted.cend()).size(), wanted.size());
    for (const TileKey &key : failed)
        QVERIFY(!wanted.contains(key));
    for (const TileKey &key : coverage.visible(viewport))
        QVERIFY(wanted.contains(key) || failed.contains(key));
}

void TestMapCoverage::standInIsTheFinestCoarserTileAtHandCutToTheArea_data()
{
    using Fill = MapCoverage::Piece::Fill;
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<TileKey>("key");
    QTest::addColumn<QList<int>>("levelsAtHand");
    QTest::addColumn<QList<TileKey>>("failed");
    // Blank and Failed both come without an image but differ in cause: nothing at hand, or the
    // tile itself marked as failed.
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QSize>("imageSize");  // of the tile drawn, to tell its level; 0 x 0 for none
    QTest::addColumn<QRectF>("source");

    // 1024 x 1024 in tiles of 256: levels of 1024, 512 and 256 pixels. Tile
    // (3, 1) of level 0 lies at (768, 256); level 1 holds it at (384, 128),
    // in tile (1, 0) at (128, 128); level 2 at (192, 64) in its one tile.
    const QSize square(1024, 1024);
    const TileKey inSquare{map, 0, 3, 1};
    QTest::newRow("its own tile") << square << inSquare << QList<int>{0, 1, 2} << QList<TileKey>{}
                                  << Fill::Tile << QSize(256, 256) << QRectF(0, 0, 256, 256);
    QTest::newRow("the level above") << square << inSquare << QList<int>{1} << QList<TileKey>{}
                                     << Fill::StandIn << QSize(256, 256) << QRectF(128, 128, 128, 128);
    QTest::newRow("two levels above") << square << inSquare << QList<int>{2} << QList<TileKey>{}
                                      << Fill::StandIn << QSize(256, 256) << QRectF(192, 64, 64, 64);
    QTest::newRow("the finer of two at hand") << square << inSquare << QList<int>{2, 1} << QList<TileKey>{}
                                              << Fill::StandIn << QSize(256, 256) << QRectF(128, 128, 128, 128);
    // All of level 1 is at hand, so the lookup would still hand out tile (1, 0). The failure mark
    // outweighs the image, and the search goes on to level 2.
    QTest::newRow("past a failed coarser tile")
        << square << inSquare << QList<int>{1, 2} << QList<TileKey>{{map, 1, 1, 0}}
        << Fill::StandIn << QSize(256, 256) << QRectF(192, 64, 64, 64);
    QTest::newRow("nothing at hand") << square << inSquare << QList<int>{} << QList<TileKey>{}
                                     << Fill::Blank << QSize(0, 0) << QRectF();
    QTest::newRow("failed, though coarser ones are at hand")
        << square << inSquare << QList<int>{1, 2} << QList<TileKey>{inSquare} << Fill::Failed << QSize(0, 0) << QRectF();

    // 1000 x 600: the bottom right tile of level 0 is 232 x 88, at (768, 512).
    // Level 1 (500 x 300) holds it in tile (1, 1), 244 x 44, from (128, 0);
    // level 2 (250 x 150) in its one tile, from (192, 128). Cut to the tile.
    const QSize wide(1000, 600);
    const TileKey corner{map, 0, 3, 2};
    // A whole tile would need 128 pixels from here, up to 256 and past the 244 this image has. The
    // corner tile is only 232 x 88, so the cut is 116 x 44 and ends exactly at 128 + 116 = 244.
    QTest::newRow("edge tile, the level above") << wide << corner << QList<int>{1} << QList<TileKey>{}
                                                << Fill::StandIn << QSize(244, 44) << QRectF(128, 0, 116, 44);
    QTest::newRow("edge tile, two levels above") << wide << corner << QList<int>{2} << QList<TileKey>{}
                                                 << Fill::StandIn << QSize(250, 150) << QRectF(192, 128, 58, 22);
}

void TestMapCoverage::standInIsTheFinestCoarserTileAtHandCutToTheArea()
{
    using Fill = MapCoverage::Piece::Fill;
    QFETCH(QSize, natural);
    QFETCH(TileKey, key);
    QFETCH(QList<int>, levelsAtHand);
    QFETCH(QList<TileKey>, failed);
    QFETCH(Fill, fill);
    QFETCH(QSize, imageSize);
    QFETCH(QRectF, source);

    const MapPyramid pyramid = pyramidOf(natural);
    const MapCoverage coverage = coverageWith(pyramid, failed);
    const TilesAtHand tiles(pyramid, levelsAtHand);
    const MapViewport viewport = wholeMapAt100(pyramid);
    // The dirty area is the whole map, so no visible tile is left out of the pieces, whichever key
    // the row asks about.
    const MapCoverage::Frame frame = coverage.frame(viewport, tiles.lookup(), QRectF(QPointF(0, 0), QSizeF(natural)));

    const auto piece = std::find_if(frame.pieces.cbegin(), frame.pieces.cend(),
                                    [&](const MapCoverage::Piece &p) { return p.key == key; });
    QVERIFY(piece != frame.pieces.cend());
    QCOMPARE(piece->fill, fill);
    // A null image has the size 0 x 0, which the Blank and Failed rows expect.
    QCOMPARE(piece->image.size(), imageSize);
    QCOMPARE(piece->source, source);
    QCOMPARE(piece->target, QRectF(pyramid.tileRect(key)));
}

void TestMapCoverage::completeOnceEveryVisibleTileIsAtHandOrFailed_data()
{
    QTest::addColumn<QList<int>>("levelsAtHand");
    QTest::addColumn<QList<TileKey>>("missing");  // dropped from what is at hand
    QTest::addColumn<QList<TileKey>>("failed");
    QTest::addColumn<bool>("complete");

    // 2000 x 1500 in a 1000 x 800 view, drawn from level 1.
    const TileKey centre{map, 1, 1, 1};
    QTest::newRow("nothing yet") << QList<int>{} << QList<TileKey>{} << QList<TileKey>{} << false;
    QTest::newRow("only the coarsest tile") << QList<int>{3} << QList<TileKey>{} << QList<TileKey>{} << false;
    QTest::newRow("the coarsest tile failed") << QList<int>{} << QList<TileKey>{} << QList<TileKey>{{map, 3, 0, 0}}
                                              << false;
    // Only tiles of the level drawn count; sharper ones do not take their place.
    QTest::newRow("a finer level only") << QList<int>{0} << QList<TileKey>{} << QList<TileKey>{} << false;
    QTest::newRow("every visible tile") << QList<int>{1} << QList<TileKey>{} << QList<TileKey>{} << true;
    QTest::newRow("one missing") << QList<int>{1, 3} << QList<TileKey>{centre} << QList<TileKey>{} << false;
    // The same hole as in the row above, but marked as failed: there is nothing left to wait for.
    QTest::newRow("the missing one failed")
        << QList<int>{1} << QList<TileKey>{centre} << QList<TileKey>{centre} << true;
}

void TestMapCoverage::completeOnceEveryVisibleTileIsAtHandOrFailed()
{
    QFETCH(QList<int>, levelsAtHand);
    QFETCH(QList<TileKey>, missing);
    QFETCH(QList<TileKey>, failed);
    QFETCH(bool, complete);

    const MapPyramid pyramid = pyramidOf({2000, 1500});
    const MapCoverage coverage = coverageWith(pyramid, failed);
    TilesAtHand tiles(pyramid, levelsAtHand);
    for (const TileKey &key : missing)
        tiles.drop(key);
    const MapViewport viewport(pyramid.natural, {1000, 800}, 1.0);

    QCOMPARE(coverage.level(viewport), 1);
    QCOMPARE(coverage.complete(viewport, tiles.lookup()), complete);
    // Nothing visible is never complete, whatever is at hand.
    QVERIFY(!coverage.complete(MapViewport(pyramid.natural, {0, 0}, 1.0), tiles.lookup()));
}

void TestMapCoverage::frameHoldsTheVisibleTilesThatMeetTheDirtyArea()
{
    const MapPyramid pyramid = pyramidOf({1024, 1024});
    const MapCoverage coverage(map, pyramid);
    const TilesAtHand tiles(pyramid, {0});
    const MapViewport viewport = wholeMapAt100(pyramid);

    // A repaint of part of one tile, then of the corner where four meet.
    MapCoverage::Frame frame = coverage.frame(viewport, tiles.lookup(), QRectF(300, 10, 20, 20));
    QCOMPARE(frame.level, 0);
    // Level 0 has 4 x 4 tiles, all visible, while the pieces hold only what needs a repaint: x
    // from 300 to 320 is in column 1 (256 to 512), y from 10 to 30 in row 0.
    QCOMPARE(frame.visible, 16);
    QCOMPARE(frame.pieces.size(), 1);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(frame.pieces.first().key, (TileKey{map, 0, 1, 0}));

    // From 250 to 262 both ways, across the tile borders at 256.
    frame = coverage.frame(viewport, tiles.lookup(), QRectF(250, 250, 12, 12));
    QCOMPARE(frame.pieces.size(), 4);
    QCOMPARE(frame.visible, 16);
}

// QImage works without a GUI application, so a core one is enough. The moc file is included
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestMapCoverage)
#include "tst_mapcoverage.moc"
