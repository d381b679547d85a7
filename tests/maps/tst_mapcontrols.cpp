/*
 * Tests zooming and moving on a map's page, shown with a portrait sheet of 3000 x 4000 in a view
 * of 1000 x 800. Each test opens the page, brings the view to a known zoom, sends a gesture to the
 * view, the zoom control or the overview, and then compares the viewport's numbers or the pixels
 * drawn. Tiles come from a scripted source that colours them by level and records what was
 * decoded. The fixture holds the window, the view and that source, and the expected values all
 * follow from the two sizes.
 */
#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "maps/Carte.h"
#include "maps/MapOverview.h"
#include "maps/MapView.h"
#include "maps/MapZoomControl.h"
#include "support/MapPageFixture.h"
#include "support/MapPointAt.h"
#include "support/PortalTestKit.h"
#include "support/ScriptedTileSource.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace koriv;

namespace {

using namespace portraitSheet;
constexpr int coarsest = 4;

// The inputs that the data tables can name; perform() turns each one into real events.
enum class Gesture {
    None, Plus, Minus, CtrlWheelUp, CtrlWheelDown, One, CtrlOne, F, CtrlTwo, Zero, Escape,
    ZoomOutButton, ZoomInButton, FitButton,
};

// The bounding box of the pixels of `image` for which `matches` holds.
QRect boxWhere(const QImage &image, const std::function<bool(QRgb)> &matches)
{
    // Uniting a null rectangle with a pixel gives that pixel, so the box stays null if nothing
    // matches. Matches at (3, 5) and (6, 9) give a box at (3, 5), 4 wide and 5 high.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (matches(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QPointF centreOfView(const MapViewport &viewport)
{
    return mapPointAt(viewport, natural, centre);
}

// Where a point of the map (its own pixels) lies in the view.
QPointF viewPointOf(const MapViewport &viewport, QPointF mapPoint)
{
    const QRectF map = viewport.mapRect();
    return {map.left() + mapPoint.x() * map.width() / natural.width(),
            map.top() + mapPoint.y() * map.height() / natural.height()};
}

// Checks each axis by itself, with the tolerance included, so the accepted area is a square and
// not a circle.
bool near(QPointF a, QPointF b, qreal tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class TestMapControls : public QObject, private MapPageFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void zoomKeysLandOnTheExpectedLevel_data();
    void zoomKeysLandOnTheExpectedLevel();
    void homeAndEndReachTheTopAndBottomOfTheSheet_data();
    void homeAndEndReachTheTopAndBottomOfTheSheet();
    void zoomControlShowsWhileZoomedAndIsReachedWithTab();
    void overviewShowsWhilePartOfTheSheetIsHidden_data();
    void overviewShowsWhilePartOfTheSheetIsHidden();
    void overviewMovesTheView_data();
    void overviewMovesTheView();
    void overviewIsTheCoarsestTileAlreadyAsked();
    void overviewOnScreenFollowsAPan_data();
    void overviewOnScreenFollowsAPan();
    void aPointIsShownAtFullSize_data();
    void aPointIsShownAtFullSize();

private:
    // Zooms from the default view to `percent` with a pinch about the centre;
    // 0 leaves the default view.
    void startAt(int percent);
    void perform(Gesture gesture);
    // Returns the state at the moment of the call, so call it again after each gesture.
    MapViewport viewport() const { return m_view->viewport(); }
    // Looked up by name on each call, and null as long as the view has no such child. The same
    // holds for overview().
    MapZoomControl *control() const { return m_view->findChild<MapZoomControl *>("mapZoomControl"); }
    MapOverview *overview() const { return m_view->findChild<MapOverview *>("mapOverview"); }
    // The map's rectangle is empty until the source has told the sheet's size. This can be true
    // well before the tiles have loaded.
    bool mapKnown() const { return !viewport().mapRect().isEmpty(); }
};

void TestMapControls::init()
{
    // Prepares the fixture without opening the map: each test calls openMap() itself, which leaves
    // time to put another tile source in place first.
    setUp(mapPath, natural, body);
}

void TestMapControls::cleanup()
{
    tearDown();
}

void TestMapControls::startAt(int percent)
{
    if (percent == 0)
        return;
    // The default view is a third: a pinch by `value` multiplies it by 1 + value.
    const qreal value = percent * 3 / 100.0 - 1;
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, centre, centre,
                              m_view->mapToGlobal(centre), value, {});
    QApplication::sendEvent(m_view, &event);
}

void TestMapControls::perform(Gesture gesture)
{
    // One notch is 120. The Ctrl modifier belongs to the event itself, so no key needs to be held
    // down.
    const auto wheel = [this](int delta) {
        QWheelEvent event(centre, m_view->mapToGlobal(centre), {}, {0, delta}, Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view, &event);
    };
    // Needs a control that exists and is visible, so the button gestures must start from a zoomed
    // view. The indices follow the control's order: out, in, whole sheet.
    const auto button = [this](int index) {
        QToolButton *button = zoomButtons(control()).at(index);
        QVERIFY(button->isVisible());
        clickOn(m_window.get(), button);
    };
    switch (gesture) {
    case Gesture::None: break;
    case Gesture::Plus: QTest::keyClick(m_view, Qt::Key_Plus); break;
    case Gesture::Minus: QTest::keyClick(m_view, Qt::Key_Minus); break;
    case Gesture::CtrlWheelUp: wheel(120); break;
    case Gesture::CtrlWheelDown: wheel(-120); break;
    case Gesture::One: QTest::keyClick(m_view, Qt::Key_1); break;
    case Gesture::CtrlOne: QTest::keyClick(m_view, Qt::Key_1, Qt::ControlModifier); break;
    case Gesture::F: QTest::keyClick(m_view, Qt::Key_F); break;
    case Gesture::CtrlTwo: QTest::keyClick(m_view, Qt::Key_2, Qt::ControlModifier); break;
    case Gesture::Zero: QTest::keyClick(m_view, Qt::Key_0); break;
    case Gesture::Escape: QTest::keyClick(m_view, Qt::Key_Escape); break;
    case Gesture::ZoomOutButton: button(0); break;
    case Gesture::ZoomInButton: button(1); break;
    case Gesture::FitButton: button(2); break;
    }
}

void TestMapControls::zoomKeysLandOnTheExpectedLevel_data()
{
    QTest::addColumn<int>("start");      // percent; 0 for the default view (33 %)
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("percent");    // after the gesture; 0 for the default view
    QTest::addColumn<bool>("anchored");  // the map point at the centre stays there

    // The expected numbers fit a step of 1.25 that stops at 50, 100 or 200 % when it would pass
    // one of them. So 33.3 gives 41.7, shown as 42, while 90 would give 112.5 and stops at 100.
    QTest::newRow("+ from the default view") << 0 << Gesture::Plus << 42 << true;
    QTest::newRow("+ from the whole sheet") << 20 << Gesture::Plus << 25 << false;
    QTest::newRow("+ from 45 %") << 45 << Gesture::Plus << 50 << true;
    QTest::newRow("+ from 90 %") << 90 << Gesture::Plus << 100 << true;
    QTest::newRow("+ from 100 %") << 100 << Gesture::Plus << 125 << true;
    QTest::newRow("+ from 190 %") << 190 << Gesture::Plus << 200 << true;
    // The top of the range: a further step changes nothing, and the centre must not drift either.
    QTest::newRow("+ at 400 %") << 400 << Gesture::Plus << 400 << true;
    // Going down divides by 1.25: 33.3 gives 26.7, shown as 27, and 100 gives 80. From 52 the step
    // would reach 41.6, so it stops at 50.
    QTest::newRow("- from the default view") << 0 << Gesture::Minus << 27 << false;
    QTest::newRow("- from 52 %") << 52 << Gesture::Minus << 50 << true;
    QTest::newRow("- from 100 %") << 100 << Gesture::Minus << 80 << true;
    QTest::newRow("Ctrl+wheel up from 90 %") << 90 << Gesture::CtrlWheelUp << 100 << true;
    QTest::newRow("Ctrl+wheel down from 240 %") << 240 << Gesture::CtrlWheelDown << 200 << true;
    QTest::newRow("1 from the default view") << 0 << Gesture::One << 100 << true;
    QTest::newRow("1 from 400 %") << 400 << Gesture::One << 100 << true;
    QTest::newRow("Ctrl+1 from 45 %") << 45 << Gesture::CtrlOne << 100 << true;
    QTest::newRow("F from the default view") << 0 << Gesture::F << 20 << false;
    QTest::newRow("F from 400 %") << 400 << Gesture::F << 20 << false;
    QTest::newRow("Ctrl+2 from 100 %") << 100 << Gesture::CtrlTwo << 20 << false;
    QTest::newRow("0 from 190 %") << 190 << Gesture::Zero << 0 << false;
    QTest::newRow("Escape from the whole sheet") << 20 << Gesture::Escape << 0 << false;
    QTest::newRow("zoom control +, from 90 %") << 90 << Gesture::ZoomInButton << 100 << true;
    QTest::newRow("zoom control -, from 100 %") << 100 << Gesture::ZoomOutButton << 80 << true;
    QTest::newRow("zoom control's whole sheet, from 190 %") << 190 << Gesture::FitButton << 20 << false;
}

void TestMapControls::zoomKeysLandOnTheExpectedLevel()
{
    QFETCH(int, start);
    QFETCH(Gesture, gesture);
    QFETCH(int, percent);
    QFETCH(bool, anchored);

    openMap();
    QTRY_VERIFY(!m_view->isLoading());
    startAt(start);
    // Makes sure that the pinch reached the intended start, so that a wrong start is not blamed on
    // the gesture.
    QCOMPARE(viewport().zoomPercent(), start == 0 ? 33 : start);
    const QPointF before = centreOfView(viewport());
    perform(gesture);

    // Checked apart from the percentage, because 33 is a rounded number that a view near the
    // default one would show as well.
    QCOMPARE(viewport().isDefault(), percent == 0);
    QCOMPARE(viewport().zoomPercent(), percent == 0 ? 33 : percent);
    // The height decides: 800 of 4000 is 20 %, which makes the sheet 600 wide and leaves 200 on
    // either side.
    if (percent == 20)
        QCOMPARE(viewport().mapRect(), QRectF(200, 0, 600, 800));
    // Without `anchored` the centre is simply not checked; it does not have to move.
    if (anchored)
        QVERIFY(near(centreOfView(viewport()), before, 0.01));
}

void TestMapControls::homeAndEndReachTheTopAndBottomOfTheSheet_data()
{
    QTest::addColumn<int>("start");  // percent; 0 for the default view
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QRectF>("map"); // where the sheet lies after

    // The sheet's bottom meets the view's bottom at y = 800 - 4000 = -3200. Its x stays at (1000 -
    // 3000) / 2 = -1000.
    QTest::newRow("End at 100 %") << 100 << Qt::Key_End << QRectF(-1000, -3200, 3000, 4000);
    QTest::newRow("Home at 100 %") << 100 << Qt::Key_Home << QRectF(-1000, 0, 3000, 4000);
    // At 25 % the sheet is 750 x 1000: narrower than the view, so it is centred at x 125, but
    // taller, so it can still move up by 200.
    QTest::newRow("End at 25 %") << 25 << Qt::Key_End << QRectF(125, -200, 750, 1000);
    // Here the sheet is 1333 high and cut off at the bottom, yet End leaves it where it is.
    QTest::newRow("End at the default view: nothing") << 0 << Qt::Key_End << QRectF(0, 0, 1000, 1333);
}

void TestMapControls::homeAndEndReachTheTopAndBottomOfTheSheet()
{
    QFETCH(int, start);
    QFETCH(Qt::Key, key);
    QFETCH(QRectF, map);

    openMap();
    QTRY_VERIFY(!m_view->isLoading());
    startAt(start);
    // Home starts from the very bottom, so it has the sheet's whole hidden height of 3200 px to
    // cross.
    if (key == Qt::Key_Home)
        QTest::keyClick(m_view, Qt::Key_End);
    QTest::keyClick(m_view, key);
    // Comparing the whole rectangle also shows that the key changed neither the zoom nor the
    // sideways position.
    QCOMPARE(viewport().mapRect(), map);
}

void TestMapControls::zoomControlShowsWhileZoomedAndIsReachedWithTab()
{
    openMap();
    QTRY_VERIFY(mapKnown());
    // The control may not have been made yet or may be hidden; both are right in the default view.
    QVERIFY(!control() || !control()->isVisible());

    perform(Gesture::One);
    QVERIFY(control()->isVisible());
    // The space before the percent sign is a no-break space, so an ordinary one would not match.
    QCOMPARE(control()->findChild<QLabel *>("zoomLevel")->text(), QStringLiteral("100\u00A0%"));
    // In the bottom right corner, whole, over the map.
    const QRect corner = control()->geometry();
    QVERIFY(m_view->rect().contains(corner));
    // Within 40 px of the corner: in a view of 1000 x 800 the right edge lies past 960 and the
    // bottom past 760.
    QVERIFY(corner.right() > body.width() - 40 && corner.bottom() > body.height() - 40);
    perform(Gesture::Plus);
    QCOMPARE(control()->findChild<QLabel *>("zoomLevel")->text(), QStringLiteral("125\u00A0%"));

    // Screen readers hear each button by name.
    QStringList names;
    for (QToolButton *button : zoomButtons(control()))
        names << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    QCOMPARE(names, (QStringList{u"Zoom arrière"_qs, u"Zoom avant"_qs, u"Toute la carte"_qs}));

    // Tab goes through the buttons and back to the map.
    m_view->setFocus(Qt::TabFocusReason);
    QList<QWidget *> reached;
    // The focus starts on the map, so the test for having come back to it counts only after the
    // first Tab. The limit of ten ends the loop if the focus never returns.
    for (int i = 0; i < 10 && (reached.isEmpty() || QApplication::focusWidget() != m_view); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    // From the map to the buttons in their order, then to the overview.
    const QList<QToolButton *> buttons = zoomButtons(control());
    QCOMPARE(reached.mid(0, 4), (QList<QWidget *>{buttons.at(0), buttons.at(1), buttons.at(2), overview()}));

    // Space on the focused button zooms out; Escape there goes on to the map.
    QToolButton *zoomOut = zoomButtons(control()).at(0);
    // The zoom stands at 125 % here, so one step out gives the 100 % expected below.
    zoomOut->setFocus(Qt::TabFocusReason);
    QTest::keyClick(zoomOut, Qt::Key_Space);
    QCOMPARE(viewport().zoomPercent(), 100);
    QTest::keyClick(zoomOut, Qt::Key_Escape);
    QVERIFY(viewport().isDefault());
    QVERIFY(!control()->isVisible());
    // Escape hides the control together with the button that had the focus, so the focus must pass
    // to the map for the keys to go on working there.
    QCOMPARE(QApplication::focusWidget(), m_view);
}

void TestMapControls::overviewShowsWhilePartOfTheSheetIsHidden_data()
{
    QTest::addColumn<QList<Gesture>>("gestures");
    QTest::addColumn<bool>("shown");

    // The sheet's lower part is out of view here too, 1333 px of height in 800, but the default
    // view shows no overview.
    QTest::newRow("default view, cut off at the bottom") << QList<Gesture>{} << false;
    QTest::newRow("100 %") << QList<Gesture>{Gesture::One} << true;
    QTest::newRow("the whole sheet") << QList<Gesture>{Gesture::F} << false;
    // One step leads from 20 to 25 %, where the sheet is 1000 px high and no longer fits into 800.
    QTest::newRow("one step in from the whole sheet") << QList<Gesture>{Gesture::F, Gesture::Plus} << true;
    QTest::newRow("back to the default view") << QList<Gesture>{Gesture::One, Gesture::Zero} << false;
}

void TestMapControls::overviewShowsWhilePartOfTheSheetIsHidden()
{
    QFETCH(QList<Gesture>, gestures);
    QFETCH(bool, shown);

    openMap();
    QTRY_VERIFY(mapKnown());
    for (Gesture gesture : gestures)
        perform(gesture);
    // A missing overview counts as a hidden one, as it may not have been created yet.
    QCOMPARE(overview() && overview()->isVisible(), shown);
    if (shown) {
        // In the top right corner, whole.
        QVERIFY(m_view->rect().contains(overview()->geometry()));
        QVERIFY(overview()->geometry().right() > body.width() - 40 && overview()->geometry().top() < 40);
    }
}

void TestMapControls::overviewMovesTheView_data()
{
    QTest::addColumn<QString>("how");       // click, drag, or a key
    QTest::addColumn<QPointF>("target");    // the sheet's point clicked, or dragged to
    QTest::addColumn<QPointF>("atCentre");  // at the view's centre after

    // At 100 % the view shows 1000 x 800 of the sheet: its centre stays 500
    // px from the sides, 400 from the top and bottom. It starts at (1500, 1200),
    // give or take the default view's rounded height.
    QTest::newRow("click in the middle") << u"click"_qs << QPointF(1500, 2000) << QPointF(1500, 2000);
    QTest::newRow("click near the bottom") << u"click"_qs << QPointF(1000, 3300) << QPointF(1000, 3300);
    // The view cannot go past the sheet's edges, so its centre stops half a view from them, at
    // (500, 400).
    QTest::newRow("click at the top left corner") << u"click"_qs << QPointF(30, 30) << QPointF(500, 400);
    // The same limit at the far corner: 3000 - 500 = 2500 across and 4000 - 400 = 3600 down.
    QTest::newRow("click at the bottom right corner") << u"click"_qs << QPointF(2970, 3970) << QPointF(2500, 3600);
    QTest::newRow("drag down the left side") << u"drag"_qs << QPointF(700, 3000) << QPointF(700, 3000);
    // The tenth is one of the sheet, not of the view: 3000 / 10 = 300 takes the centre from 1500
    // to 1800. Down, 4000 / 10 = 400 takes it from 1200 to 1600.
    QTest::newRow("right arrow: a tenth across") << u"right"_qs << QPointF() << QPointF(1800, 1200);
    QTest::newRow("down arrow: a tenth down") << u"down"_qs << QPointF() << QPointF(1500, 1600);
    QTest::newRow("End: the bottom") << u"end"_qs << QPointF() << QPointF(1500, 3600);
}

void TestMapControls::overviewMovesTheView()
{
    QFETCH(QString, how);
    QFETCH(QPointF, target);
    QFETCH(QPointF, atCentre);

    openMap();
    QTRY_VERIFY(!m_view->isLoading());
    perform(Gesture::One);
    // The tolerance of 1 covers the default view's rounding: with the sheet 1333 px high, the
    // view's middle lies at 400 * 4000 / 1333, about 1200.3.
    QVERIFY2(near(centreOfView(viewport()), {1500, 1200}, 1),
             qPrintable(QStringLiteral("(%1, %2)").arg(centreOfView(viewport()).x()).arg(centreOfView(viewport()).y())));
    QTRY_VERIFY(overview()->isVisible());
    QTRY_VERIFY(!m_view->isLoading());

    // The sheet's picture as drawn: whatever is not the overview's frame.
    const QImage drawn = overview()->grab().toImage();
    const QRect picture = boxWhere(drawn, [](QRgb p) { return !sameColour(p, theme::topBar, 8); });
    QVERIFY(!picture.isEmpty());
    // Turns a point of the sheet into a pixel of the overview. In a picture 180 px wide, x 1500
    // lands 90 px from its left edge.
    const auto at = [&](QPointF point) {
        return QPointF(picture.left() + point.x() * picture.width() / natural.width(),
                       picture.top() + point.y() * picture.height() / natural.height()).toPoint();
    };
    // Within the picture's rounding: an overview pixel is some 17 map pixels.
    const qreal tolerance = qreal(natural.width()) / picture.width() + 1;

    if (how == u"click") {
        QTest::mouseClick(overview(), Qt::LeftButton, {}, at(target));
    } else if (how == u"drag") {
        // The press is at the centre of the part in view, and a stop on the way makes this a true
        // drag with several moves, not a jump to the target.
        QTest::mousePress(overview(), Qt::LeftButton, {}, at({1500, 1200}));
        QTest::mouseMove(overview(), at({1000, 2000}));
        QTest::mouseMove(overview(), at(target));
        QTest::mouseRelease(overview(), Qt::LeftButton, {}, at(target));
    } else {
        overview()->setFocus(Qt::TabFocusReason);
        // Whatever is neither "right" nor "down" is taken as End, so a table row for another key
        // needs a branch of its own here.
        const Qt::Key key = how == u"right" ? Qt::Key_Right : how == u"down" ? Qt::Key_Down : Qt::Key_End;
        QTest::keyClick(overview(), key);
        // Moving the map must not take the focus away from the overview, or a second arrow key
        // would go elsewhere.
        QCOMPARE(QApplication::focusWidget(), overview());
    }
    // Keys move by exact amounts and get 1 px of leeway; a click or drag hits whole overview
    // pixels, each worth many pixels of the map.
    QVERIFY2(near(centreOfView(viewport()), atCentre, how == u"click" || how == u"drag" ? tolerance : 1),
             qPrintable(QStringLiteral("(%1, %2)").arg(centreOfView(viewport()).x()).arg(centreOfView(viewport()).y())));
    QCOMPARE(viewport().zoomPercent(), 100);

    // The overview outlines the part now in view.
    QTRY_VERIFY(!m_view->isLoading());
    // Inside the frame, which shows the focus ring in the keyboard's rows.
    const QImage after = overview()->grab().toImage().copy(picture);
    // The cropped image counts from the picture's corner, so the box is shifted back into the
    // overview's coordinates, which `at` uses too.
    const QRect outline = boxWhere(after, [](QRgb p) { return sameColour(p, theme::focusRing, 8); })
                              .translated(picture.topLeft());
    const QRectF visible = viewport().visibleMapRect();
    // With the centre at (1500, 2000) the view shows the sheet from (1000, 1600) to (2000, 2400);
    // both corners go through `at` like the clicks did.
    const QRect expected = QRect(at(visible.topLeft()), at(visible.bottomRight()));
    QVERIFY2(qAbs(outline.left() - expected.left()) <= 2 && qAbs(outline.top() - expected.top()) <= 2
                 && qAbs(outline.right() - expected.right()) <= 2 && qAbs(outline.bottom() - expected.bottom()) <= 2,
             qPrintable(QStringLiteral("outline %1,%2 %3x%4, in view %5,%6 %7x%8")
                            .arg(outline.x()).arg(outline.y()).arg(outline.width()).arg(outline.height())
                            .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
    // With a thin line of the ring's edge colour along it, so that it stands
    // out from a map of any colour.
    const QRect edge = boxWhere(after, [](QRgb p) { return sameColour(p, Theme::current().ringEdge, 8); })
                           .translated(picture.topLeft());
    // The box around the edge lines must enclose the outline's box. isValid() fails if no pixel
    // has the edge colour.
    QVERIFY2(edge.isValid() && edge.contains(outline),
             qPrintable(QStringLiteral("edge lines %1,%2 %3x%4").arg(edge.x()).arg(edge.y()).arg(edge.width()).arg(edge.height())));
}

void TestMapControls::overviewIsTheCoarsestTileAlreadyAsked()
{
    openMap();
    QTRY_VERIFY(!m_view->isLoading());
    perform(Gesture::One);
    QTRY_VERIFY(!m_view->isLoading());
    QVERIFY(overview()->isVisible());
    const QImage drawn = overview()->grab().toImage();
    // Sampled near the bottom because the outline is far from there: the view covers the sheet
    // from about 800 to 1600 of 4000. The colour tells which level was drawn.
    QVERIFY(sameColour(drawn.pixel(drawn.width() / 2, drawn.height() - 10), ScriptedTileSource::levelColour(coarsest)));
    // The one tile of the coarsest level was decoded once, for the view.
    const TileKey tile{mapPath, coarsest, 0, 0};
    // A count of 2 would mean that the overview had the tile decoded again instead of sharing the
    // view's.
    QCOMPARE(m_tiles->decoded().count(tile), 1);
    // No level in between was decoded, so the overview did not ask for one to suit its own size.
    for (const TileKey &key : m_tiles->decoded())
        QVERIFY(key.level == coarsest || key.level == 0 || key.level == 1);
}

void TestMapControls::overviewOnScreenFollowsAPan_data()
{
    // Each move is relative to the one before: the last row goes out, returns exactly to the start
    // and then ends at (-30, 60).
    QTest::addColumn<QList<QPoint>>("drags");  // successive moves of the pointer

    QTest::newRow("left, in small moves") << QList<QPoint>{{-7, 0}, {-7, 0}, {-7, 0}, {-7, 0}};
    QTest::newRow("up and left, in large moves") << QList<QPoint>{{-150, 0}, {0, -160}, {-120, -90}};
    QTest::newRow("back and forth") << QList<QPoint>{{-200, -100}, {200, 100}, {-30, 60}};
}

// A pan carries the map's pixels over the overview, and its outline moves:
// what the window shows of the overview is what a whole new paint draws.
void TestMapControls::overviewOnScreenFollowsAPan()
{
    QFETCH(QList<QPoint>, drags);

    openMap();
    QTRY_VERIFY(!m_view->isLoading());
    perform(Gesture::One);
    QTRY_VERIFY(overview()->isVisible());
    QTRY_VERIFY(!m_view->isLoading());
    QPoint at = centre;
    QTest::mousePress(m_view, Qt::LeftButton, {}, at);
    for (const QPoint &drag : std::as_const(drags)) {
        at += drag;
        QTest::mouseMove(m_view, at);
        // Handles the pending paints after each move. Otherwise several moves could merge into one
        // repaint, and pixels left behind by a single step would not show.
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(m_view, Qt::LeftButton, {}, at);
    QTRY_VERIFY(!m_view->isLoading());
    QCoreApplication::processEvents();
    // grab() draws into a pixmap of its own and leaves the window's pixels as the pan left them.
    // The format is made RGB32 because images in different formats do not compare equal.
    const QImage whole = overview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen(overview()), whole);
}

void TestMapControls::aPointIsShownAtFullSize_data()
{
    QTest::addColumn<bool>("knownLater");  // the source learns its maps after the call
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("atCentre");

    QTest::newRow("inside the sheet") << false << QPointF(1200, 2500) << QPointF(1200, 2500);
    // At full size the centre must stay 500 px from the right edge and 400 from the top, so (2900,
    // 100) becomes (2500, 400).
    QTest::newRow("near an edge: as far as the sheet allows") << false << QPointF(2900, 100) << QPointF(2500, 400);
    QTest::newRow("before the source knows the map") << true << QPointF(1200, 2500) << QPointF(1200, 2500);
}

void TestMapControls::aPointIsShownAtFullSize()
{
    QFETCH(bool, knownLater);
    QFETCH(QPointF, point);
    QFETCH(QPointF, atCentre);

    if (knownLater) {
        // Replaces the source that holds the sheet with an empty one. This has to come before
        // openMap(), while no page uses the old one.
        m_tiles = std::make_unique<ScriptedTileSource>();
        m_tiles->setAutoDeliver(true);
        // Opening a map that the source does not know logs this warning. Announcing it keeps the
        // output quiet and also makes the test fail if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load map"));
    }
    openMap();
    // Called without waiting for any tile, so the view has to act on the sheet's size alone or, in
    // the last data row, remember the point.
    m_view->showAtFullSize(point);
    if (knownLater) {
        QVERIFY(viewport().mapRect().isEmpty());
        m_tiles->addSolidMap(mapPath, natural);
        // The checks that follow do not wait, so the view must apply the remembered point while
        // this signal is being handled.
        emit m_tiles->mapsKnown();
    }
    QCOMPARE(viewport().zoomPercent(), 100);
    QVERIFY(near(centreOfView(viewport()), atCentre, 0.01));
    // The same fact from the other side: the expected map point is drawn at the view's centre.
    QVERIFY(near(viewPointOf(viewport(), atCentre), centre, 0.01));
    QVERIFY(control()->isVisible());
    QTRY_VERIFY(!m_view->isLoading());
}

QTEST_MAIN(TestMapControls)
#include "tst_mapcontrols.moc"
