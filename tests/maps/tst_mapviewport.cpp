/*
 * Checks the geometry of MapViewport by itself, without widgets or tiles: which rectangle the map
 * takes in a view, how zooming, panning and resizing change it, and which pyramid level and tiles
 * it calls for. A viewport starts in the default view, fitted to the width, where pans have no
 * effect; the tests that pan therefore zoom first. Rectangles and scales are in logical pixels,
 * while zoom percentages and the choice of level count device pixels, so the pixel ratio enters
 * only those. Expected values stand in the data tables.
 */
#include "maps/view/MapViewport.h"

#include "tiles/TilePackageFormat.h"
#include "support/MapPointAt.h"

#include <QTest>

#include <cmath>

using namespace koriv;

namespace {

// Compares each axis by itself with an absolute tolerance, so values near zero are not held to a
// relative error.
bool near(QPointF a, QPointF b, qreal tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

bool onDevicePixel(qreal logical, qreal dpr)
{
    // At a ratio of 1.25, for example, device pixels begin at multiples of 0.8 logical pixels, so
    // 1.6 passes and 1.0 does not.
    return std::abs(logical * dpr - std::round(logical * dpr)) < 1e-6;
}

MapPyramid pyramidOf(QSize natural, int tileSize)
{
    // Takes the number of levels from the tile package rules instead of a constant, so the
    // viewport is tested with the pyramid that a package of this size has.
    return {natural, tileSize, tilepackage::levelCount(natural, tileSize)};
}

} // namespace

class TestMapViewport : public QObject
{
    Q_OBJECT

private slots:
    void defaultViewFitsTheWidthAtTheTop_data();
    void defaultViewFitsTheWidthAtTheTop();
    void zoomRangeGoesFromTheWholeMapTo400Percent_data();
    void zoomRangeGoesFromTheWholeMapTo400Percent();
    void zoomKeepsTheMapPointUnderThePointer_data();
    void zoomKeepsTheMapPointUnderThePointer();
    void zoomStepsLandOnTheWholeMapFullSizeAndPowersOfTwo_data();
    void zoomStepsLandOnTheWholeMapFullSizeAndPowersOfTwo();
    void centringOnAMapPointStaysWithinBounds_data();
    void centringOnAMapPointStaysWithinBounds();
    void pansStayWithinBounds_data();
    void pansStayWithinBounds();
    void resizingKeepsTheDefaultViewTheDefault();
    void levelIsTheFinestNeededAtTheZoom_data();
    void levelIsTheFinestNeededAtTheZoom();
    void visibleTilesCoverTheViewCentreFirst_data();
    void visibleTilesCoverTheViewCentreFirst();
    void neighbouringTilesShareDevicePixelEdges_data();
    void neighbouringTilesShareDevicePixelEdges();
};

void TestMapViewport::defaultViewFitsTheWidthAtTheTop_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QRectF>("shown");
    QTest::addColumn<int>("percent");

    QTest::newRow("wider: scaled to the width") << QSize(1600, 800) << QSize(800, 600) << 1.0 << QRectF(0, 0, 800, 400) << 50;
    QTest::newRow("narrower: natural, centred") << QSize(400, 300) << QSize(800, 600) << 1.0 << QRectF(200, 0, 400, 300) << 100;
    // (800 - 401) / 2 is 199.5; the left edge is rounded down to keep the map on whole pixels.
    QTest::newRow("odd width: rounded down") << QSize(401, 300) << QSize(800, 600) << 1.0 << QRectF(199, 0, 401, 300) << 100;
    QTest::newRow("taller: cut off at the bottom") << QSize(1000, 2000) << QSize(800, 600) << 1.0 << QRectF(0, 0, 800, 1600) << 80;
    // 333 x 500 / 1001 is 166.3, rounded to 166, and the scale of 49.95 % is reported as 50.
    QTest::newRow("uneven ratio: height rounded") << QSize(1001, 333) << QSize(500, 600) << 1.0 << QRectF(0, 0, 500, 166) << 50;
    QTest::newRow("Valmorin in 1000 px") << QSize(4961, 3508) << QSize(1000, 800) << 1.0 << QRectF(0, 0, 1000, 707) << 20;
    // The rectangle is the same as at ratio 1, because it is in logical pixels. The percentage
    // doubles, since each map pixel now covers two device pixels across.
    QTest::newRow("high density, narrower: 200 %") << QSize(400, 300) << QSize(800, 600) << 2.0 << QRectF(200, 0, 400, 300) << 200;
    QTest::newRow("high density, wider") << QSize(1600, 800) << QSize(800, 600) << 2.0 << QRectF(0, 0, 800, 400) << 100;
}

void TestMapViewport::defaultViewFitsTheWidthAtTheTop()
{
    QFETCH(QSize, natural);
    QFETCH(QSize, view);
    QFETCH(qreal, dpr);
    QFETCH(QRectF, shown);
    QFETCH(int, percent);

    MapViewport viewport(natural, view, dpr);
    QVERIFY(viewport.isDefault());
    QCOMPARE(viewport.mapRect(), shown);
    QCOMPARE(viewport.zoomPercent(), percent);
    // Pans do nothing at the default view.
    QVERIFY(!viewport.pan({-50, -50}));
    QCOMPARE(viewport.mapRect(), shown);
}

void TestMapViewport::zoomRangeGoesFromTheWholeMapTo400Percent_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QRectF>("smallest");
    QTest::addColumn<int>("largestPercent");

    QTest::newRow("portrait sheet: whole height in the view") << QSize(1000, 4000) << QSize(1000, 800) << 1.0
                                                               << QRectF(400, 0, 200, 800) << 400;
    // The width is the tighter limit: 1000 / 4000 gives 250 px of height, centred at (800 - 250) /
    // 2 = 275. The portrait sheet above is limited by its height instead.
    QTest::newRow("landscape wider than the view") << QSize(4000, 1000) << QSize(1000, 800) << 1.0
                                                    << QRectF(0, 275, 1000, 250) << 400;
    // Fitting the whole map would mean enlarging it, so the lower limit is the natural size.
    QTest::newRow("small map: never below the default") << QSize(100, 100) << QSize(800, 600) << 1.0
                                                         << QRectF(350, 250, 100, 100) << 400;
    QTest::newRow("high density: 400 % of device pixels") << QSize(1000, 4000) << QSize(1000, 800) << 2.0
                                                           << QRectF(400, 0, 200, 800) << 400;
}

void TestMapViewport::zoomRangeGoesFromTheWholeMapTo400Percent()
{
    QFETCH(QSize, natural);
    QFETCH(QSize, view);
    QFETCH(qreal, dpr);
    QFETCH(QRectF, smallest);
    QFETCH(int, largestPercent);

    MapViewport viewport(natural, view, dpr);
    const QPointF centre(view.width() / 2.0, view.height() / 2.0);
    // Both scales lie far outside the range on purpose, so what is read back is the limit itself.
    viewport.zoomTo(1e-6, centre);
    // Being the default is a state, not a matter of scale. The small map keeps its scale of 1
    // here, yet it has left the default view and is now centred down as well as across.
    QVERIFY(!viewport.isDefault());
    QCOMPARE(viewport.mapRect(), smallest);
    viewport.zoomTo(1e6, centre);
    QCOMPARE(viewport.zoomPercent(), largestPercent);
}

void TestMapViewport::zoomKeepsTheMapPointUnderThePointer_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<qreal>("dpr");
    // Each factor multiplies the scale reached so far, not the natural size.
    QTest::addColumn<QList<qreal>>("factors");
    QTest::addColumn<QPointF>("at");

    const QSize valmorin(4961, 3508);
    // The points and factors are such that the map still covers the whole view after each zoom;
    // otherwise the bounds would shift it and the point could not stay. Here the map becomes 1250
    // x 884 with its top at 200 - 250 = -50 and its bottom at 834, past the 800 px of the view.
    QTest::newRow("one step in, off centre") << valmorin << 1.0 << QList<qreal>{1.25} << QPointF(300, 200);
    QTest::newRow("to 100 % at a corner of the map") << valmorin << 1.0 << QList<qreal>{5.0} << QPointF(10, 10);
    QTest::newRow("in, then out again") << valmorin << 1.0 << QList<qreal>{4.0, 0.5} << QPointF(700, 450);
    QTest::newRow("in, then in elsewhere") << valmorin << 1.0 << QList<qreal>{2.0, 3.0} << QPointF(620, 330);
    QTest::newRow("fractional ratio") << valmorin << 1.5 << QList<qreal>{1.7, 1.3} << QPointF(333.3, 222.2);
}

void TestMapViewport::zoomKeepsTheMapPointUnderThePointer()
{
    QFETCH(QSize, natural);
    QFETCH(qreal, dpr);
    QFETCH(QList<qreal>, factors);
    QFETCH(QPointF, at);

    MapViewport viewport(natural, {1000, 800}, dpr);
    for (qreal factor : factors) {
        const QPointF before = mapPointAt(viewport, natural, at);
        QVERIFY(viewport.zoomTo(viewport.scale() * factor, at));
        const QPointF after = mapPointAt(viewport, natural, at);
        // The tolerance is in map pixels and grows with the map: about 0.005 px for a width of
        // 4961.
        QVERIFY2(near(after, before, 1e-6 * natural.width()),
                 qPrintable(QStringLiteral("(%1, %2) moved to (%3, %4)").arg(before.x()).arg(before.y())
                                .arg(after.x()).arg(after.y())));
    }
}

void TestMapViewport::zoomStepsLandOnTheWholeMapFullSizeAndPowersOfTwo_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("start");         // device percent; 0 for the default view
    QTest::addColumn<int>("steps");         // in when positive, one at a time
    QTest::addColumn<QList<int>>("percents");  // after each step

    const QSize valmorin(4961, 3508);   // the whole map and the default view: 20 %
    const QSize portrait(3000, 4000);   // the whole map 20 %, the default view 33 %
    // A step is x 1.25 but settles on a stop it passes or nearly reaches: 39.1 % would give 48.8
    // and lands on 50, and 78.1 would give 97.7 and lands on 100. At 400 % further steps change
    // nothing.
    QTest::newRow("Valmorin in from the default view to 400 %")
        << valmorin << 1.0 << 0 << 17
        << QList<int>{25, 31, 39, 50, 63, 78, 100, 125, 156, 200, 250, 313, 400, 400, 400, 400, 400};
    // Outwards the same holds from above: 64 / 1.25 is 51.2 and lands on 50. The last stop is the
    // whole map, at 20.2 %, shown as 20.
    QTest::newRow("Valmorin out from 100 % to the whole map")
        << valmorin << 1.0 << 100 << -8 << QList<int>{80, 64, 50, 40, 32, 25, 20, 20};
    // 90 x 1.25 is 112.5, which would jump over 100.
    QTest::newRow("portrait: one step short of 100 % lands on it")
        << portrait << 1.0 << 90 << 2 << QList<int>{100, 125};
    QTest::newRow("portrait: a step just short of 50 % lands on it")
        << portrait << 1.0 << 41 << 1 << QList<int>{50};
    // 33.3 % goes to 26.7; the next step would reach 21.3 and so pass 25, where it stops.
    QTest::newRow("portrait: the default view out, by 25 %, to the whole map")
        << portrait << 1.0 << 0 << -3 << QList<int>{27, 25, 20};
    QTest::newRow("portrait: the whole map in lands on 25 %")
        << portrait << 1.0 << 20 << 1 << QList<int>{25};
    // No stop lies between 190 and 152, so this is a plain division by 1.25.
    QTest::newRow("portrait: out from 190 %")
        << portrait << 1.0 << 190 << -1 << QList<int>{152};
    // The stops are percentages of device pixels: at a ratio of 2, 100 % is a scale of 0.5.
    QTest::newRow("density 2: 100 % of device pixels is a stop")
        << portrait << 2.0 << 90 << 3 << QList<int>{100, 125, 156};
    QTest::newRow("density 1.5: 200 % of device pixels")
        << valmorin << 1.5 << 170 << 2 << QList<int>{200, 250};
}

void TestMapViewport::zoomStepsLandOnTheWholeMapFullSizeAndPowersOfTwo()
{
    QFETCH(QSize, natural);
    QFETCH(qreal, dpr);
    QFETCH(int, start);
    QFETCH(int, steps);
    QFETCH(QList<int>, percents);

    const QSize view(1000, 800);
    const QPointF centre(500, 400);
    MapViewport viewport(natural, view, dpr);
    // The table gives device percent, while zoomTo() takes a logical scale, hence the division by
    // the ratio: 90 % at a ratio of 2 is 0.45.
    if (start > 0)
        viewport.zoomTo(start / 100.0 / dpr, centre);
    QList<int> reached;
    for (int i = 0; i < std::abs(steps); ++i) {
        // steppedScale() only works out the next scale; zoomTo() applies it. The steps are taken
        // one by one because each starts from the stop the last one landed on.
        viewport.zoomTo(viewport.steppedScale(steps > 0 ? 1 : -1), centre);
        reached.append(viewport.zoomPercent());
        // 100 % is landed on exactly, not a rounding away.
        if (viewport.zoomPercent() == 100)
            QCOMPARE(viewport.scale() * dpr, 1.0);
    }
    QCOMPARE(reached, percents);
}

void TestMapViewport::centringOnAMapPointStaysWithinBounds_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("atCentre");  // the map point at the view's centre after

    // Valmorin at 100 % in a 1000 x 800 view: centred anywhere 500 px from
    // the sides and 400 px from the top and bottom.
    QTest::newRow("inside") << QPointF(2000, 1500) << QPointF(2000, 1500);
    QTest::newRow("near the top left corner") << QPointF(100, 50) << QPointF(500, 400);
    QTest::newRow("near the bottom right corner") << QPointF(4900, 3500) << QPointF(4461, 3108);
    // The axes are clamped separately: x goes to the left limit of 500 and y to the lower limit of
    // 3508 - 400 = 3108.
    QTest::newRow("off the map") << QPointF(-300, 9000) << QPointF(500, 3108);
}

void TestMapViewport::centringOnAMapPointStaysWithinBounds()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, atCentre);

    const QSize natural(4961, 3508);
    MapViewport viewport(natural, {1000, 800}, 1.0);
    viewport.centreOn(point, 1.0);
    QVERIFY(!viewport.isDefault());
    QCOMPARE(viewport.zoomPercent(), 100);
    QVERIFY(near(mapPointAt(viewport, natural, {500, 400}), atCentre));
    // The same centre is checked by a second route, so the visible rectangle must agree with the
    // position of the map.
    QVERIFY(near(viewport.visibleMapRect().center(), atCentre));
}

void TestMapViewport::pansStayWithinBounds_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QPointF>("topLeft");

    // The view is 1000 x 800; the zoom is about its centre.
    const QSize map(2000, 1600);
    // The zoom puts the corner at (-500, -400). It may then move between -1000 and 0 across and
    // between -800 and 0 down, and each of these four rows runs into one of those limits.
    QTest::newRow("past the left edge") << map << 1.0 << QPointF(5000, 0) << QPointF(0, -400);
    QTest::newRow("past the right edge") << map << 1.0 << QPointF(-5000, 0) << QPointF(-1000, -400);
    QTest::newRow("past the top") << map << 1.0 << QPointF(0, 5000) << QPointF(-500, 0);
    QTest::newRow("past the bottom") << map << 1.0 << QPointF(0, -5000) << QPointF(-500, -800);
    QTest::newRow("within bounds") << map << 1.0 << QPointF(120, -80) << QPointF(-380, -480);
    QTest::newRow("smaller than the view: centred, not moved") << QSize(400, 300) << 1.0 << QPointF(300, 300) << QPointF(300, 250);
    // An axis with room to spare is centred, (1000 - 800) / 2 = 100, whatever the pan; the other
    // stops when the bottom of the map meets the bottom of the view, 800 - 4000 = -3200.
    QTest::newRow("narrower only: centred across, clamped down") << QSize(800, 4000) << 1.0 << QPointF(500, -9000)
                                                                 << QPointF(100, -3200);
}

void TestMapViewport::pansStayWithinBounds()
{
    QFETCH(QSize, natural);
    QFETCH(qreal, scale);
    QFETCH(QPointF, delta);
    QFETCH(QPointF, topLeft);

    MapViewport viewport(natural, {1000, 800}, 1.0);
    // Needed even at a scale equal to the default one, because it takes the viewport out of the
    // default view, where the pan would be ignored.
    viewport.zoomTo(scale, {500, 400});
    viewport.pan(delta);
    QCOMPARE(viewport.mapRect().topLeft(), topLeft);
    QCOMPARE(viewport.mapRect().size(), QSizeF(natural) * scale);
}

void TestMapViewport::resizingKeepsTheDefaultViewTheDefault()
{
    MapViewport viewport({1000, 500}, {900, 600}, 1.0);
    viewport.setView({600, 600}, 1.0);
    QVERIFY(viewport.isDefault());
    QCOMPARE(viewport.mapRect(), QRectF(0, 0, 600, 300));
    // Wider than the map, so the map is no longer scaled down: it returns to its natural 1000 px
    // and is centred with 150 px on either side.
    viewport.setView({1300, 600}, 1.0);
    QCOMPARE(viewport.mapRect(), QRectF(150, 0, 1000, 500));

    // Zoomed: the zoom stays and the map is clamped to the new size.
    viewport.zoomTo(2.0, {0, 0});
    viewport.setView({500, 400}, 1.0);
    QVERIFY(!viewport.isDefault());
    QCOMPARE(viewport.scale(), 2.0);
    QVERIFY(viewport.mapRect().contains(QRectF(0, 0, 500, 400)));
}

void TestMapViewport::levelIsTheFinestNeededAtTheZoom_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<qreal>("scale");  // 0: the default view
    QTest::addColumn<int>("level");

    // 4961 x 3508 in 256 px tiles: levels 4961, 2481, 1241, 621, 311, 156 px wide.
    QTest::newRow("default view, 1000 px: a quarter") << 1.0 << 0.0 << 2;
    QTest::newRow("default view at 2x: a half") << 2.0 << 0.0 << 1;
    QTest::newRow("100 %: full size") << 1.0 << 1.0 << 0;
    QTest::newRow("400 %: full size") << 1.0 << 4.0 << 0;
    QTest::newRow("exactly a half") << 1.0 << 2481.0 / 4961 << 1;
    // 4961 x 0.51 is 2530 px, which the 2481 px level misses by 2 %, more than is tolerated.
    QTest::newRow("just above a half") << 1.0 << 0.51 << 0;
    // A level up to 1 % narrower than the map on the screen will do.
    QTest::newRow("a half, 0.5 % too narrow") << 1.0 << 2481.0 / 4961 / 0.995 << 1;
    QTest::newRow("a half, 1.5 % too narrow: full size") << 1.0 << 2481.0 / 4961 / 0.985 << 0;
    QTest::newRow("30 %: a half") << 1.0 << 0.3 << 1;
    QTest::newRow("100 % at 2x: full size") << 2.0 << 0.5 << 0;
    // The scale is raised to that of the whole map, 1000 px wide, so the level is that of the
    // default view and not the coarsest one.
    QTest::newRow("smallest, the whole width: a quarter") << 1.0 << 0.01 << 2;
}

void TestMapViewport::levelIsTheFinestNeededAtTheZoom()
{
    QFETCH(qreal, dpr);
    QFETCH(qreal, scale);
    QFETCH(int, level);

    const MapPyramid pyramid = pyramidOf({4961, 3508}, 256);
    QCOMPARE(pyramid.levels, 6);
    MapViewport viewport(pyramid.natural, {1000, 800}, dpr);
    if (scale > 0)
        viewport.zoomTo(scale, {500, 400});
    QCOMPARE(viewport.level(pyramid), level);
}

void TestMapViewport::visibleTilesCoverTheViewCentreFirst_data()
{
    QTest::addColumn<qreal>("scale");  // 0: the default view
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<int>("level");
    QTest::addColumn<QRect>("tiles");  // columns x rows

    // Level 2 is 1241 x 877 px, which takes 5 columns and 4 rows. The map is 707 px high on the
    // screen, less than the view, so all its rows show.
    QTest::newRow("default view: the whole width of a quarter") << 0.0 << QPointF() << 2 << QRect(0, 0, 5, 4);
    QTest::newRow("100 % at the top left") << 1.0 << QPointF(1e6, 1e6) << 0 << QRect(0, 0, 4, 4);
    // The view begins at map pixel (3961, 2708), in column 15 and row 10, and ends with the map in
    // column 19 and row 13. The huge pan simply runs into the corner.
    QTest::newRow("100 % at the bottom right") << 1.0 << QPointF(-1e6, -1e6) << 0 << QRect(15, 10, 5, 4);
    QTest::newRow("100 % about the centre, off the tile grid") << 1.0 << QPointF() << 0 << QRect(7, 6, 5, 4);
}

void TestMapViewport::visibleTilesCoverTheViewCentreFirst()
{
    QFETCH(qreal, scale);
    QFETCH(QPointF, pan);
    QFETCH(int, level);
    QFETCH(QRect, tiles);

    const MapPyramid pyramid = pyramidOf({4961, 3508}, 256);
    MapViewport viewport(pyramid.natural, {1000, 800}, 1.0);
    if (scale > 0) {
        viewport.zoomTo(scale, {500, 400});
        viewport.pan(pan);
    }
    QCOMPARE(viewport.level(pyramid), level);
    const QList<TileKey> keys = viewport.visibleTiles(pyramid, QStringLiteral("m"), level);
    // The right number of keys, all inside the expected block, and full coverage below together
    // rule out both duplicates and gaps.
    QCOMPARE(keys.size(), tiles.width() * tiles.height());
    QRegion covered;
    for (const TileKey &key : keys) {
        QVERIFY(tiles.contains(key.column, key.row));
        // Rounded outwards to whole pixels, as is the visible part of the map below, because
        // QRegion holds integers only.
        covered += viewport.tileTarget(pyramid, key).toAlignedRect();
    }
    // Together they cover everything of the map in the view.
    const QRect visible = viewport.mapRect().toAlignedRect().intersected(QRect(0, 0, 1000, 800));
    QVERIFY(QRegion(visible).subtracted(covered).isEmpty());
    // The first is the one under the view's centre.
    QVERIFY(viewport.tileTarget(pyramid, keys.first()).contains(QPointF(500, 400))
            || !viewport.mapRect().contains(QPointF(500, 400)));
}

void TestMapViewport::neighbouringTilesShareDevicePixelEdges_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<qreal>("scale");

    QTest::newRow("default view") << 1.0 << 0.0;
    QTest::newRow("an odd zoom") << 1.0 << 0.337;
    QTest::newRow("fractional ratio, odd zoom") << 1.25 << 0.4444;
    QTest::newRow("high density, 150 %") << 2.0 << 0.75;
}

void TestMapViewport::neighbouringTilesShareDevicePixelEdges()
{
    QFETCH(qreal, dpr);
    QFETCH(qreal, scale);

    const MapPyramid pyramid = pyramidOf({4961, 3508}, 256);
    MapViewport viewport(pyramid.natural, {1000, 800}, dpr);
    // Zooming about a point off the centre, at uneven scales, gives map positions that do not fall
    // on whole pixels by themselves.
    if (scale > 0)
        viewport.zoomTo(scale, {437, 291});
    const int level = viewport.level(pyramid);
    const QList<TileKey> keys = viewport.visibleTiles(pyramid, QStringLiteral("m"), level);
    QVERIFY(keys.size() > 1);
    for (const TileKey &key : keys) {
        const QRectF target = viewport.tileTarget(pyramid, key);
        // An edge between two device pixels would be blended with what lies behind it and show as
        // a seam, so edges must fall on the device grid as well as coincide.
        for (qreal edge : {target.left(), target.top(), target.right(), target.bottom()})
            QVERIFY(onDevicePixel(edge, dpr));
        const QRectF right = viewport.tileTarget(pyramid, {key.map, level, key.column + 1, key.row});
        // The neighbour may lie outside the view but still has to share the edge. Past the last
        // column or row of the level the target is empty and there is nothing to compare.
        if (!right.isEmpty())
            QCOMPARE(right.left(), target.right());
        const QRectF below = viewport.tileTarget(pyramid, {key.map, level, key.column, key.row + 1});
        if (!below.isEmpty())
            QCOMPARE(below.top(), target.bottom());
    }
}

// The viewport is plain geometry, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestMapViewport)
#include "tst_mapviewport.moc"
