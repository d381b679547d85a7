/*
 * Drives a MapView inside the application window with made-up wheel, pinch, key and mouse events
 * and checks the viewport, the pixels drawn and the text given to screen readers. The fixture's
 * openMap opens the map of m_card, so a test that wants a map of its own adds it to m_tiles and
 * replaces m_card first. Tiles come from a scripted source that delivers by itself or, with
 * auto-delivery off, when the test says so, which holds the view in a half-loaded state.
 */
#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "support/MapPageFixture.h"
#include "support/MapsDebugLog.h"
#include "support/MapPointAt.h"
#include "support/PortalTestKit.h"
#include "support/ScriptedTileSource.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace koriv;

namespace {

using namespace portraitSheet;

// One value per way of acting on the view, so that tables can name a gesture as data; perform()
// turns it into events.
enum class Gesture {
    CtrlWheelUp, CtrlWheelDown, Pinch, Plus, CtrlPlus, CtrlEqual, Minus, CtrlMinus, DoubleClick,
    Zero, CtrlZero, Escape, Wheel, ShiftWheel, Drag, Left, Right, Up, Down, PageUp, PageDown,
};

// A map whose every pixel differs from its neighbours, so that anything drawn
// a pixel off shows.
QImage detailedMap(QSize size)
{
    // Red steps by 7 along a row and green by 13 from row to row, modulo 256: (10, 5) has red 75
    // and green 65, (11, 5) has red 82, (10, 6) has green 78. RGB32 keeps one QRgb per pixel,
    // which the cast below relies on.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + y) % 256, (y * 13) % 256, (x ^ y) % 256);
    }
    return image;
}

// A map of 300-px blocks, each of its own colour, so that a block's centre
// shows whether it is drawn in its place.
constexpr int blockSize = 300;
QColor blockColour(int column, int row)
{
    return QColor(30 + 28 * column, 40 + 35 * row, 230 - 25 * column);
}

QImage blockMap(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The loops go on while a block starts inside the image, so a last block that sticks out is
    // painted too, cut off at the border, and no pixel stays undefined.
    for (int row = 0; row * blockSize < size.height(); ++row) {
        for (int column = 0; column * blockSize < size.width(); ++column)
            painter.fillRect(column * blockSize, row * blockSize, blockSize, blockSize, blockColour(column, row));
    }
    return image;
}

// The largest difference of one colour channel between two images of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // Two 8-bit channels differ by 255 at most, so 256 puts images of unequal size over any limit.
    // Both images must hold 32-bit pixels, as their rows are read as QRgb.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                std::abs(qBlue(p[x]) - qBlue(q[x]))});
        }
    }
    return largest;
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class TestMapView : public QObject, private MapPageFixture
{
    Q_OBJECT

private slots:
    // init and cleanup run around every row of a table as well as around plain tests, so no zoom
    // or tile carries over from one row to the next.
    void init();
    void cleanup();

    void zoomGestures_data();
    void zoomGestures();
    void movingAroundOnceZoomed_data();
    void movingAroundOnceZoomed();
    void zoomOutShowsTheWholeMapAndZoomInStopsAt400();
    void coarseTilesStandInUntilTheFineOnesArrive();
    void standInsShowTheCoarserTileInItsPlace_data();
    void standInsShowTheCoarserTileInItsPlace();
    void aFailedTileLeavesItsAreaEmptyAndTheRestWorks();
    void aTileGoneFromTheSourceIsAskedForAgain_data();
    void aTileGoneFromTheSourceIsAskedForAgain();
    void goingBackAndReopeningStartsAtTheDefaultView();
    void screenReadersHearTheView();
    void zoomIndicatorShowsThenFades();
    void panningMovesWhatIsDrawnExactly_data();
    void panningMovesWhatIsDrawnExactly();

private:
    void perform(MapView *view, Gesture gesture, QPoint at);
    // Gives the state at this moment as a copy, so it has to be read again after a gesture. It
    // needs m_view to point to the view on screen.
    MapViewport viewport() const { return m_view->viewport(); }
};

void TestMapView::init()
{
    // The numbers expected below fit a sheet of 3000 x 4000 in a body of 1000 x 800: fitted to the
    // width it is shown at 1000 / 3000 = 33 %, and whole at 800 / 4000 = 20 %.
    setUp(mapPath, natural, body);
}

void TestMapView::cleanup()
{
    tearDown();
}

void TestMapView::perform(MapView *view, Gesture gesture, QPoint at)
{
    // sendEvent returns once the view has handled the event, so the event can live on the stack
    // and the viewport can be checked straight after. One notch is an angle delta of 120; the
    // pixel delta stays null.
    const auto wheel = [view, at](QPoint delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, view->mapToGlobal(at), {}, delta, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    switch (gesture) {
    case Gesture::CtrlWheelUp: wheel({0, 120}, Qt::ControlModifier); break;
    case Gesture::CtrlWheelDown: wheel({0, -120}, Qt::ControlModifier); break;
    case Gesture::Wheel: wheel({0, -120}, {}); break;
    case Gesture::ShiftWheel: wheel({0, -120}, Qt::ShiftModifier); break;
    case Gesture::Pinch: {
        // The value 0.5 is a change in scale, a factor of 1 + 0.5: 33.3 % becomes 50 %.
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  view->mapToGlobal(at), 0.5, {});
        QApplication::sendEvent(view, &event);
        break;
    }
    case Gesture::Plus: QTest::keyClick(view, Qt::Key_Plus); break;
    case Gesture::CtrlPlus: QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier); break;
    case Gesture::CtrlEqual: QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier); break;
    case Gesture::Minus: QTest::keyClick(view, Qt::Key_Minus); break;
    case Gesture::CtrlMinus: QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier); break;
    case Gesture::Zero: QTest::keyClick(view, Qt::Key_0); break;
    case Gesture::CtrlZero: QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier); break;
    case Gesture::Escape: QTest::keyClick(view, Qt::Key_Escape); break;
    case Gesture::Left: QTest::keyClick(view, Qt::Key_Left); break;
    case Gesture::Right: QTest::keyClick(view, Qt::Key_Right); break;
    case Gesture::Up: QTest::keyClick(view, Qt::Key_Up); break;
    case Gesture::Down: QTest::keyClick(view, Qt::Key_Down); break;
    case Gesture::PageUp: QTest::keyClick(view, Qt::Key_PageUp); break;
    case Gesture::PageDown: QTest::keyClick(view, Qt::Key_PageDown); break;
    case Gesture::DoubleClick: QTest::mouseDClick(view, Qt::LeftButton, {}, at); break;
    case Gesture::Drag:
        // Two moves, so that the drag is under way before it ends. The stretch before it counts as
        // a drag is not lost: the map must follow by the full (-120, -70).
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseMove(view, at + QPoint(-60, -30));
        QTest::mouseMove(view, at + QPoint(-120, -70));
        QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(-120, -70));
        break;
    }
}

void TestMapView::zoomGestures_data()
{
    QTest::addColumn<bool>("zoomedFirst");  // one '+' before the gesture
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<Qt::CursorShape>("cursor");
    // Not looked at in rows that expect the default view, where the map's rectangle itself is
    // compared.
    QTest::addColumn<bool>("anchored");  // false: the bounds move the map after the zoom

    const QPoint pointer(300, 200);
    // The default view is 33 %; one step is x 1.25.
    QTest::newRow("Ctrl+wheel up: in about the pointer") << false << Gesture::CtrlWheelUp << pointer << 42 << false << Qt::OpenHandCursor << true;
    // 33.3 / 1.25 = 26.7 %: the map is then 800 px wide in a view of 1000, so the bounds decide
    // where it lies, not the pointer.
    QTest::newRow("Ctrl+wheel down: out below the default") << false << Gesture::CtrlWheelDown << pointer << 27 << false << Qt::OpenHandCursor << false;
    QTest::newRow("pinch: about the pointer") << false << Gesture::Pinch << QPoint(700, 500) << 50 << false << Qt::OpenHandCursor << true;
    QTest::newRow("+: in about the centre") << false << Gesture::Plus << centre << 42 << false << Qt::OpenHandCursor << true;
    QTest::newRow("Ctrl++") << false << Gesture::CtrlPlus << centre << 42 << false << Qt::OpenHandCursor << true;
    QTest::newRow("Ctrl+= (the + key unshifted)") << false << Gesture::CtrlEqual << centre << 42 << false << Qt::OpenHandCursor << true;
    // Even about the centre the map shifts: its top would come down to 400 - 400 / 1.25 = 80, and
    // the bounds close that gap.
    QTest::newRow("-: out about the centre") << false << Gesture::Minus << centre << 27 << false << Qt::OpenHandCursor << false;
    QTest::newRow("Ctrl+-") << false << Gesture::CtrlMinus << centre << 27 << false << Qt::OpenHandCursor << false;
    QTest::newRow("double click: 100 % about the pointer") << false << Gesture::DoubleClick << pointer << 100 << false << Qt::OpenHandCursor << true;
    QTest::newRow("double click when zoomed: default") << true << Gesture::DoubleClick << pointer << 33 << true << Qt::ArrowCursor << true;
    QTest::newRow("0: default") << true << Gesture::Zero << centre << 33 << true << Qt::ArrowCursor << true;
    QTest::newRow("Ctrl+0: default") << true << Gesture::CtrlZero << centre << 33 << true << Qt::ArrowCursor << true;
    QTest::newRow("Escape: default") << true << Gesture::Escape << centre << 33 << true << Qt::ArrowCursor << true;
    QTest::newRow("plain wheel at the default view: nothing") << false << Gesture::Wheel << pointer << 33 << true << Qt::ArrowCursor << true;
    QTest::newRow("drag at the default view: nothing") << false << Gesture::Drag << pointer << 33 << true << Qt::ArrowCursor << true;
    QTest::newRow("arrow key at the default view: nothing") << false << Gesture::Down << pointer << 33 << true << Qt::ArrowCursor << true;
    QTest::newRow("Escape at the default view: nothing") << false << Gesture::Escape << pointer << 33 << true << Qt::ArrowCursor << true;
}

void TestMapView::zoomGestures()
{
    QFETCH(bool, zoomedFirst);
    QFETCH(Gesture, gesture);
    QFETCH(QPoint, at);
    QFETCH(int, percent);
    QFETCH(bool, isDefault);
    QFETCH(Qt::CursorShape, cursor);
    QFETCH(bool, anchored);

    MapView *view = openMap();
    QTRY_VERIFY(!view->isLoading());
    if (zoomedFirst) {
        perform(view, Gesture::Plus, centre);
        // If '+' had no effect, the rows that go back to the default view would pass without
        // testing anything.
        QVERIFY(!viewport().isDefault());
    }
    const QRectF before = viewport().mapRect();
    const QPointF anchor = mapPointAt(viewport(), natural, at);
    perform(view, gesture, at);

    QCOMPARE(viewport().zoomPercent(), percent);
    QCOMPARE(viewport().isDefault(), isDefault);
    QCOMPARE(view->cursor().shape(), cursor);
    // The map page must still be open: Escape resets the zoom, or does nothing, but does not leave
    // the page.
    QCOMPARE(m_window->depth(), 2);
    if (isDefault) {
        QCOMPARE(viewport().mapRect().toRect(), QRect(0, 0, 1000, 1333));
        // Rows that start and end at the default view are those in which the gesture must do
        // nothing, so here the rectangle is compared without rounding.
        if (!zoomedFirst)
            QCOMPARE(viewport().mapRect(), before);
    } else if (anchored) {
        // The map point under the pointer (or the centre, for keys) stays there.
        const QPointF now = mapPointAt(viewport(), natural, at);
        QVERIFY2(qAbs(now.x() - anchor.x()) < 0.01 && qAbs(now.y() - anchor.y()) < 0.01,
                 qPrintable(QStringLiteral("(%1, %2) moved to (%3, %4)").arg(anchor.x()).arg(anchor.y())
                                .arg(now.x()).arg(now.y())));
    }
}

void TestMapView::movingAroundOnceZoomed_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QPointF>("moved");

    // At 100 % about the centre the map reaches past every side of the view.
    QTest::newRow("drag") << Gesture::Drag << QPointF(-120, -70);
    // A notch moves the map by 20 px per line of the system's wheel setting, 60 px for three
    // lines. Reading the setting here keeps the row right whatever the desktop uses.
    QTest::newRow("wheel down: scrolls down") << Gesture::Wheel << QPointF(0, -QApplication::wheelScrollLines() * 20.0);
    QTest::newRow("Shift+wheel: scrolls across") << Gesture::ShiftWheel << QPointF(-QApplication::wheelScrollLines() * 20.0, 0);
    QTest::newRow("left arrow") << Gesture::Left << QPointF(48, 0);
    QTest::newRow("right arrow") << Gesture::Right << QPointF(-48, 0);
    QTest::newRow("up arrow") << Gesture::Up << QPointF(0, 48);
    QTest::newRow("down arrow") << Gesture::Down << QPointF(0, -48);
    // 720 is nine tenths of the 800 px body. At 100 % about the centre the map's corner is at
    // (-1000, -800), so even this move ends short of the top edge and is not cut by the bounds.
    QTest::newRow("Page Up") << Gesture::PageUp << QPointF(0, 720);
    QTest::newRow("Page Down") << Gesture::PageDown << QPointF(0, -720);
}

void TestMapView::movingAroundOnceZoomed()
{
    QFETCH(Gesture, gesture);
    QFETCH(QPointF, moved);

    MapView *view = openMap();
    perform(view, Gesture::DoubleClick, centre);
    QCOMPARE(viewport().zoomPercent(), 100);
    const QPointF before = viewport().mapRect().topLeft();
    perform(view, gesture, QPoint(600, 500));
    QCOMPARE(viewport().mapRect().topLeft() - before, moved);
    QCOMPARE(viewport().zoomPercent(), 100);
}

void TestMapView::zoomOutShowsTheWholeMapAndZoomInStopsAt400()
{
    MapView *view = openMap();
    // The zoom goes 33.3, 26.7, 21.3, and the next step, 17.1, would be less than the whole map,
    // so it is held at 20 %. The pointer is far from the centre to show that it has no say in
    // where the whole map lies.
    for (int i = 0; i < 10; ++i)
        perform(view, Gesture::CtrlWheelDown, QPoint(100, 700));
    // The whole sheet, bottom included, centred in the body.
    QCOMPARE(viewport().mapRect(), QRectF(200, 0, 600, 800));
    QCOMPARE(viewport().zoomPercent(), 20);
    // Dragging the whole map does not move it.
    perform(view, Gesture::Drag, centre);
    QCOMPARE(viewport().mapRect(), QRectF(200, 0, 600, 800));

    // Starting from 20 %, the fourteenth step would go from 364 to 455 % and has to stop at 400;
    // the steps after it must change nothing.
    for (int i = 0; i < 20; ++i)
        perform(view, Gesture::Plus, centre);
    QCOMPARE(viewport().zoomPercent(), 400);
}

void TestMapView::coarseTilesStandInUntilTheFineOnesArrive()
{
    // Has to come before the map opens, or tiles could arrive ahead of the first checks.
    m_tiles->setAutoDeliver(false);
    const MapsDebugLog log;
    MapView *view = openMap();
    // value() accepts the index -1 of an empty log and gives a default Paint. As each grab paints
    // the view, this describes the image that colourAt took last.
    const auto last = [&log] { return log.paints().value(log.paints().size() - 1); };
    const auto colourAt = [view](QPoint at) { return view->grab().toImage().pixel(at); };

    // The single tile of the coarsest level is asked for first, then the
    // default view's level from the centre outwards.
    const QList<TileKey> pending = m_tiles->pending();
    QVERIFY(!pending.isEmpty());
    // 3000 x 4000 halved four times is about 188 x 250, the first level that fits into a single
    // 256 px tile.
    QCOMPARE(pending.first().level, 4);
    QCOMPARE(pending.at(1).level, 1);
    QVERIFY(sameColour(colourAt(centre), theme::pageBackground));

    // Coarse first: it stands in everywhere.
    QCOMPARE(m_tiles->deliverLevel(4), 1);
    for (QPoint at : {QPoint(2, 2), centre, QPoint(997, 797)})
        QVERIFY(sameColour(colourAt(at), ScriptedTileSource::levelColour(4)));
    QCOMPARE(last().blank, 0);
    QCOMPARE(last().standIns, last().tiles);

    // A fine tile is drawn as soon as it arrives; the rest still stand in.
    const TileKey first = m_tiles->pending().first();
    // The nearest to the centre comes first, so this tile covers it: (500, 400) in the view is
    // (750, 600) on the level 1500 px wide, in tile (2, 2).
    m_tiles->deliver(first);
    QVERIFY(sameColour(colourAt(centre), ScriptedTileSource::levelColour(1)));
    QVERIFY(sameColour(colourAt(QPoint(2, 2)), ScriptedTileSource::levelColour(4)));
    m_tiles->deliverAll();
    for (QPoint at : {QPoint(2, 2), centre, QPoint(997, 797)})
        QVERIFY(sameColour(colourAt(at), ScriptedTileSource::levelColour(1)));
    QVERIFY(!view->isLoading());

    // Zooming in: the level at hand stands in at once, never a blank area.
    perform(view, Gesture::DoubleClick, centre);
    QCOMPARE(viewport().level(*m_tiles->pyramid(mapPath)), 0);
    // Levels 4 and 1 are both at hand by now; the colour tells that the finer one is used.
    for (QPoint at : {QPoint(2, 2), centre, QPoint(997, 797)})
        QVERIFY(sameColour(colourAt(at), ScriptedTileSource::levelColour(1)));
    QCOMPARE(last().blank, 0);
    QVERIFY(m_tiles->deliverLevel(0) > 0);
    for (QPoint at : {QPoint(2, 2), centre, QPoint(997, 797)})
        QVERIFY(sameColour(colourAt(at), ScriptedTileSource::levelColour(0)));
}

void TestMapView::standInsShowTheCoarserTileInItsPlace_data()
{
    QTest::addColumn<bool>("zoomIn");

    QTest::newRow("default view, from the whole map in one tile") << false;
    QTest::newRow("zoomed in, from the tiles of the default view") << true;
}

void TestMapView::standInsShowTheCoarserTileInItsPlace()
{
    QFETCH(bool, zoomIn);

    // 2400 x 1800: levels 2400, 1200, 600, 300 and 150 px wide.
    const QString path = QStringLiteral("images/blocks.png");
    m_tiles->addImageMap(path, blockMap({2400, 1800}));
    m_card = std::make_unique<KtvsCardData>(KtvsCardData{u"Carte en blocs", path});
    m_tiles->setAutoDeliver(false);
    const MapsDebugLog log;
    MapView *view = openMap();
    if (zoomIn) {
        // With the default view fully delivered, level 1 is there to stand in for level 0 at 100
        // %. In the other case there is only the one tile of level 4, 150 px stretched over 1000.
        m_tiles->deliverAll();
        QVERIFY(!view->isLoading());
        perform(view, Gesture::DoubleClick, centre);
    } else {
        QCOMPARE(m_tiles->deliverLevel(4), 1);
    }
    // The grab paints the view, so the log's last entry, read after it, belongs to this very
    // image.
    const QImage shown = view->grab().toImage();
    const MapsDebugLog::Paint last = log.paints().value(log.paints().size() - 1);
    QCOMPARE(last.map, path);
    // Several pieces each need their own cut of a coarser tile; a single one would hardly show a
    // cut taken from the wrong place.
    QVERIFY(last.standIns > 1);
    QCOMPARE(last.standIns, last.tiles);

    // Every block whose centre is in view shows its colour there.
    const QRectF map = viewport().mapRect();
    int checked = 0;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The block's centre in map pixels, times the scale, counted from the map's corner in
            // the view. At the default view the scale is 1000 / 2400, so the centre of block (1,
            // 0) is 450 x 0.4167 = 187.5 px from the map's left edge.
            const QPoint at = (map.topLeft() + QPointF(column + 0.5, row + 0.5) * blockSize * viewport().scale()).toPoint();
            if (!view->rect().contains(at))
                continue;
            const QColor expected = blockColour(column, row), drawn = shown.pixelColor(at);
            // Scaling blurs the borders of a block but not its centre, as even on level 4 a block
            // is 300 / 16 = 18.75 px wide. The limit of 12 leaves room for rounding and is still
            // far below the step to a neighbour.
            QVERIFY2(std::abs(drawn.red() - expected.red()) <= 12 && std::abs(drawn.green() - expected.green()) <= 12
                         && std::abs(drawn.blue() - expected.blue()) <= 12,
                     qPrintable(QStringLiteral("block %1, %2 at %3, %4 shows %5, not %6")
                                    .arg(column).arg(row).arg(at.x()).arg(at.y())
                                    .arg(drawn.name(), expected.name())));
            ++checked;
        }
    }
    // Blocks out of view are skipped, so without this the loop could pass having compared nothing.
    QVERIFY(checked >= 4);
}

void TestMapView::aFailedTileLeavesItsAreaEmptyAndTheRestWorks()
{
    // Level 1 at the default view: 1500 px shown in 1000, so a 256 px tile takes 170.67 px.
    const TileKey broken{mapPath, 1, 1, 1};
    // The failure and the spy below have to be in place before openMap, as opening the map asks
    // for its tiles.
    m_tiles->setFailing(broken);
    QSignalSpy failures(m_tiles.get(), &TileSource::tileFailed);
    MapView *view = openMap();
    // wait() notices only signals sent from now on, so the source has to report the failure from
    // the event loop and not during openMap.
    QVERIFY(failures.wait());
    QTRY_VERIFY(m_tiles->pending().isEmpty());
    const QImage shot = view->grab().toImage();
    QVERIFY(sameColour(shot.pixel(256, 256), theme::pageBackground));  // inside tile (1, 1)
    QVERIFY(sameColour(shot.pixel(100, 100), ScriptedTileSource::levelColour(1)));
    QVERIFY(sameColour(shot.pixel(400, 100), ScriptedTileSource::levelColour(1)));
    QVERIFY(sameColour(shot.pixel(256, 400), ScriptedTileSource::levelColour(1)));
    // Not asked for again, and the rest of the map still zooms.
    QVERIFY(!m_tiles->pending().contains(broken));
    perform(view, Gesture::DoubleClick, centre);
    QTRY_VERIFY(!view->isLoading());
    QVERIFY(sameColour(view->grab().toImage().pixel(centre), ScriptedTileSource::levelColour(0)));
}

void TestMapView::aTileGoneFromTheSourceIsAskedForAgain_data()
{
    QTest::addColumn<bool>("paintedFirst");
    QTest::newRow("gone between its arrival and the paint") << false;
    QTest::newRow("gone once painted, before a repaint") << true;
}

void TestMapView::aTileGoneFromTheSourceIsAskedForAgain()
{
    QFETCH(bool, paintedFirst);
    m_tiles->setAutoDeliver(false);
    MapView *view = openMap();
    // If paintedFirst is false, no events run between this delivery and the clearing of the cache,
    // so the tiles have arrived but are gone before the view can paint them.
    m_tiles->deliverAll();
    if (paintedFirst)
        QTRY_VERIFY(!view->isLoading());
    // Every tile leaves the source; the view's next paint finds them gone.
    m_tiles->clearCache();
    // From here on the source answers requests by itself, so the tiles come back as soon as the
    // view asks again.
    m_tiles->setAutoDeliver(true);
    // A view that has finished painting has no reason to paint again by itself, so it would not
    // find out that its tiles are gone.
    if (paintedFirst)
        view->update();
    QTRY_VERIFY(!view->isLoading());
    const QImage shot = view->grab().toImage();
    for (QPoint at : {QPoint(2, 2), centre, QPoint(997, 797)})
        QVERIFY(sameColour(shot.pixel(at), ScriptedTileSource::levelColour(1)));
}

void TestMapView::goingBackAndReopeningStartsAtTheDefaultView()
{
    // Through the list, as a user: the map of "Carte du Valmorin".
    const auto valmorin = std::find_if(mapCatalogue.begin(), mapCatalogue.end(), [](const KtvsCardData &map) {
        return map.title == u"Carte du Valmorin";
    });
    QVERIFY(valmorin != mapCatalogue.end());
    // The list is taken to show the maps in catalogue order, so the position in the catalogue
    // serves as the row to click.
    const int valmorinRow = int(valmorin - mapCatalogue.begin());
    // Fitted to 1000 px, a width of 4961 gives 20.16 %, and the height becomes 3508 x 0.2016 = 707
    // px; both numbers are checked below.
    m_tiles->addSolidMap(valmorin->imagePath.toString(), {4961, 3508});
    m_window->push(new ListCartes(*m_tiles));
    auto *list = static_cast<ListCartes *>(m_window->top())->findChild<MapListView *>();
    // viewport() reads m_view, which therefore has to be set anew for each page opened. The click
    // goes to the list's inner viewport, because visualRect gives coordinates in that widget.
    const auto openRow = [&] {
        const QRect row = list->visualRect(list->model()->index(valmorinRow, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        m_view = static_cast<Carte *>(m_window->top())->findChild<MapView *>();
    };
    openRow();
    QCOMPARE(m_window->depth(), 3);
    QCOMPARE(viewport().zoomPercent(), 20);
    // Away from the centre, so that a position kept from the last visit would show as well as a
    // kept zoom.
    perform(m_view, Gesture::DoubleClick, QPoint(200, 100));
    QCOMPARE(viewport().zoomPercent(), 100);

    QVERIFY(clickBack(m_window.get()));
    QCOMPARE(m_window->depth(), 2);
    openRow();
    QVERIFY(viewport().isDefault());
    QCOMPARE(QAccessible::queryAccessibleInterface(m_view)->text(QAccessible::Description),
             QStringLiteral("Ajustée à la largeur"));
    QCOMPARE(viewport().mapRect().toRect(), QRect(0, 0, 1000, 707));
    QTRY_VERIFY(!m_view->isLoading());
}

void TestMapView::screenReadersHearTheView()
{
    MapView *view = openMap();
    QAccessibleInterface *map = QAccessible::queryAccessibleInterface(view);
    QVERIFY(map);
    const auto description = [map] { return map->text(QAccessible::Description); };
    QCOMPARE(map->text(QAccessible::Name), m_card->title.toString());
    QCOMPARE(description(), QStringLiteral("Ajustée à la largeur"));

    perform(view, Gesture::CtrlWheelUp, centre);
    QCOMPARE(description(), QStringLiteral("Zoom 42 %"));
    // The first double click leads from 42 % back to the default view, the second from there to
    // 100 %.
    perform(view, Gesture::DoubleClick, centre);
    perform(view, Gesture::DoubleClick, centre);
    QCOMPARE(description(), QStringLiteral("Zoom 100 %"));
    perform(view, Gesture::Escape, centre);
    QCOMPARE(description(), QStringLiteral("Ajustée à la largeur"));
    QCOMPARE(map->text(QAccessible::Name), m_card->title.toString());
    QCOMPARE(map->role(), QAccessible::Graphic);
}

void TestMapView::zoomIndicatorShowsThenFades()
{
    // The map is solid, of one colour per level: the indicator is what else
    // shows in the band at the top of the view where it lies, its face the
    // theme's indicator colour over the map's, at full strength while it holds.
    MapView *view = openMap();
    // Looked up at each call, because the level drawn, and its colour with it, depends on the
    // zoom.
    const auto mapColour = [this] { return ScriptedTileSource::levelColour(viewport().level(*m_tiles->pyramid(mapPath))); };
    const QRect band(view->width() / 2 - 60, 18, 120, 14);
    const auto othersInBand = [&] {
        const QImage shot = view->grab().toImage();
        int others = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x)
                others += !sameColour(shot.pixel(x, y), mapColour());
        }
        return others;
    };
    // The face just inside its left end, clear of the text.
    const auto faceColour = [&] {
        // Goes along the middle row of the band to the first pixel that is not the map's, then 6
        // px further in to get past the edge. If no such pixel is found, the search stops at the
        // band's right end.
        const QImage shot = view->grab().toImage();
        int x = band.left();
        while (x < band.right() && sameColour(shot.pixel(x, band.center().y()), mapColour()))
            ++x;
        return shot.pixel(x + 6, band.center().y());
    };
    const auto fullFace = [&] {
        const QColor over = Theme::current().indicator, under = mapColour();
        // Blends a translucent colour over an opaque one, channel by channel: with an alpha of
        // 0.75, 40 over 200 gives 30 + 50 = 80.
        const auto mix = [a = over.alphaF()](int top, int bottom) { return qRound(top * a + bottom * (1 - a)); };
        return qRgb(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
    };

    QTRY_COMPARE(othersInBand(), 0);
    QElapsedTimer sinceZoom;
    perform(view, Gesture::Plus, centre);
    // Started after the gesture, so it can only show less time than has passed since the zoom,
    // which keeps the last check on the strict side.
    sinceZoom.start();
    QTRY_VERIFY(othersInBand() > 0);
    const QRgb face = faceColour();
    // On a slow machine the hold may be over by now and the face already fading; its colour then
    // depends on the moment and is not compared.
    if (sinceZoom.elapsed() < MapView::indicatorHoldMs)
        QVERIFY2(sameColour(face, QColor(fullFace())), qPrintable(QColor(face).name()));
    QTRY_COMPARE_WITH_TIMEOUT(othersInBand(), 0, 3000);
    QVERIFY(sinceZoom.elapsed() >= MapView::indicatorHoldMs);
}

void TestMapView::panningMovesWhatIsDrawnExactly_data()
{
    QTest::addColumn<int>("notches");  // Ctrl+wheel notches in from the default view
    QTest::addColumn<bool>("withIndicator");
    QTest::addColumn<QList<QPoint>>("moves");  // of the pointer while dragging

    // Past the drag distance first, then by a pixel or a few.
    const QList<QPoint> small{{-40, -20}, {-1, 0}, {0, -1}, {-3, -2}, {5, 7}};
    const QList<QPoint> large{{-120, -40}, {-300, 0}, {0, -250}, {90, 310}};
    QTest::newRow("five notches in, small moves") << 5 << false << small;
    QTest::newRow("five notches in, large moves") << 5 << false << large;
    QTest::newRow("an odd zoom, small moves") << 2 << false << small;
    // Two notches make the map 1000 x 1.25 x 1.25 = 1562.5 px wide, which leaves about 281 px
    // beyond each side. The moves by -120 and -300 therefore run into its edge, and the drawing
    // must be exact there too.
    QTest::newRow("an odd zoom, large moves") << 2 << false << large;
    // The indicator lies over the map during these moves: it has to stay in its place and must not
    // travel with the pixels beneath it.
    QTest::newRow("the zoom indicator still shown") << 3 << true << large;
}

void TestMapView::panningMovesWhatIsDrawnExactly()
{
    QFETCH(int, notches);
    QFETCH(bool, withIndicator);
    QFETCH(QList<QPoint>, moves);

    const QString path = QStringLiteral("images/detailed.png");
    m_tiles->addImageMap(path, detailedMap({2400, 1800}));
    m_card = std::make_unique<KtvsCardData>(KtvsCardData{u"Carte détaillée", path});
    MapView *view = openMap();
    QTRY_VERIFY(!view->isLoading());
    QElapsedTimer sinceZoom;
    for (int n = 0; n < notches; ++n)
        perform(view, Gesture::CtrlWheelUp, centre);
    sinceZoom.start();
    // A tile arriving during the drag would cause a repaint that could cover up a badly moved
    // strip, so everything has to be there first.
    QTRY_VERIFY(!view->isLoading());
    // The fade repaints as well, so the drag starts only when it is over, with 100 ms to spare.
    if (!withIndicator)
        QTest::qWait(MapView::indicatorHoldMs + MapView::indicatorFadeMs + 100);

    // Each move shows what a whole repaint of the view shows, give or take
    // one level where smooth scaling clipped to a strip rounds an edge pixel.
    const QRectF start = viewport().mapRect();
    QPoint at = centre;
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    for (const QPoint move : moves) {
        at += move;
        QTest::mouseMove(view, at);
        QTRY_VERIFY(!view->isLoading());
        // Lets queued paints reach the screen before it is read.
        QCoreApplication::processEvents();
        // While the indicator holds, nothing but the moves repaints the view.
        if (withIndicator && sinceZoom.elapsed() >= MapView::indicatorHoldMs)
            QSKIP("the moves took longer than the zoom indicator's hold");
        // largestDifference reads 32-bit pixels, so the grab is converted whatever its format.
        const QImage whole = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int difference = largestDifference(onScreen(view), whole);
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("after a move by %1, %2: %3 levels off")
                                                  .arg(move.x()).arg(move.y()).arg(difference)));
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    // The comparisons above would also hold for a map that had not moved at all.
    QVERIFY(viewport().mapRect() != start);
}

// Widgets need a QApplication, which the main function made by this macro creates before the tests
// run.
QTEST_MAIN(TestMapView)
#include "tst_mapview.moc"
