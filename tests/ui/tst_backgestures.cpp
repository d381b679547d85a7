/*
 * Sends one key or mouse gesture per table row to a real portal window and compares what shows
 * before and after it. Qt Test calls init() and cleanup() around each row, so a row never inherits
 * a window, a scroll position or a focus from the one before. open() reaches the row's starting
 * screen by clicks, the test notes focus, scrolling and stack depth, perform() sends the input,
 * and the notes are compared with the outcome. They must be taken between those two calls, because
 * list() and window()->top() answer for the stack as it is at that moment.
 */
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "ui/DialogCard.h"
#include "ui/ModalDialog.h"
#include "ui/PageStack.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

using namespace koriv;

namespace {

// Home is the bottom of the stack at depth 1. List and Notice both stand at depth 2, and Map at
// depth 3 on top of List.
enum class Screen { Home, List, Map, Notice };
enum class Gesture { AltLeft, AltRight, Backspace, Escape, BackButton, BackButtonDoubleClick, ForwardButton };
// Where a mouse button is pressed; keys go to whatever has the focus.
enum class Spot { None, TopBar, Body, BottomLeft, NoticeCard };
// Where the keyboard focus ends up.
enum class Focus { Unchanged, KtvsTile, MapList };

} // namespace

// QTest::addColumn and QFETCH carry values as meta types, so each enum has to be declared as one.
// The macro specialises a template of the global namespace and therefore stands outside the
// unnamed one.
Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Spot)
Q_DECLARE_METATYPE(Focus)

// The back gestures on the real window, each sent as the window system
// delivers it: keys to the focused widget through the window's shortcuts,
// mouse buttons to whatever lies under the pointer.
class TestBackGestures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gestureOnEachScreen_data();
    void gestureOnEachScreen();

private:
    // Valid only between init() and cleanup(), as m_portal owns the window.
    PageStack *window() const { return m_portal->window.get(); }
    TapArea *tap(TileAction action) const { return tileTap(window(), tileIndexOf(action)); }
    MapListView *list() const;
    void click(QPoint inWindow) { clickAt(window(), inWindow); }
    // The koriv:: prefix is needed: inside the class the member hides the free function of the
    // same name.
    void clickTile(TileAction action) { koriv::clickTile(window(), action); }
    void open(Screen screen);
    void perform(Gesture gesture, Spot spot);
    QPoint position(Spot spot) const;
    bool shows(Screen screen) const;

    std::unique_ptr<PortalWindow> m_portal;
};

void TestBackGestures::init()
{
    m_portal = std::make_unique<PortalWindow>();
    QVERIFY(m_portal->grid);
    // Short enough for both the grid and the map list to scroll.
    QVERIFY(m_portal->showWithBody(1000, 300));
    // Qt reports a focus widget only for an active window, and both the keys and the focus
    // comparisons depend on one.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
}

void TestBackGestures::cleanup()
{
    m_portal.reset();
}

// The map list if a ListCartes is the second entry of the stack, otherwise null. It is found under
// an open map too, since the map is the third entry; with a notice open the cast fails and the
// result is null.
MapListView *TestBackGestures::list() const
{
    auto *page = window()->depth() > 1 ? qobject_cast<ListCartes *>(window()->entryAt(1)) : nullptr;
    return page ? page->findChild<MapListView *>() : nullptr;
}

// Opens `screen` the way a user does, with the grid and the list scrolled
// away from their tops.
void TestBackGestures::open(Screen screen)
{
    switch (screen) {
    case Screen::Home:
        break;
    case Screen::Notice:
        clickTile(TileAction::ShowNotice);
        break;
    case Screen::List:
    // The map is reached through the list, so both cases share the first click and the scrolling.
    case Screen::Map:
        clickTile(TileAction::MapCatalogue);
        QVERIFY(list());
        // Half way down, a list that jumped to its top or its end would be noticed later.
        list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum() / 2);
        if (screen == Screen::Map) {
            // Takes the row half way down the viewport, so the click lands on a row already in
            // view. indexAt() and visualRect() work in viewport coordinates, hence the mapping to
            // the window before the click.
            const QModelIndex row = list()->indexAt(QPoint(20, list()->viewport()->height() / 2));
            QVERIFY(row.isValid());
            click(list()->viewport()->mapTo(window(), list()->visualRect(row).center()));
        }
        break;
    }
    QVERIFY(shows(screen));
    // The grid is not scrolled by hand: the tile click has to leave it away from its top. At 0,
    // the later comparison would also pass for a grid that had been reset.
    QVERIFY(m_portal->grid->verticalScrollBar()->value() > 0 || screen == Screen::Home);
}

// Gives the point in window coordinates. For Body, a top bar of 60 in a window 360 high gives y =
// 60 + 300 / 2 = 210, the middle of what lies below the bar.
QPoint TestBackGestures::position(Spot spot) const
{
    const int w = window()->width();
    const int h = window()->height();
    switch (spot) {
    case Spot::TopBar:
        return {w / 2, topBarHeight(window()) / 2};
    case Spot::Body:
        return {w / 2, topBarHeight(window()) + (h - topBarHeight(window())) / 2};
    case Spot::BottomLeft:
        return {4, h - 4};
    // Needs the notice on top of the stack; only rows that start from Notice use this spot.
    case Spot::NoticeCard: {
        const auto *card = window()->top()->findChild<DialogCard *>();
        return card->mapTo(window(), card->rect().center());
    }
    // Key gestures never ask for a position, so None has no point of its own.
    case Spot::None:
        break;
    }
    return {};
}

void TestBackGestures::perform(Gesture gesture, Spot spot)
{
    // Input goes to the QWindow rather than to a chosen widget, which leaves Qt to find the
    // receiver by focus or by position.
    QWindow *handle = window()->windowHandle();
    switch (gesture) {
    case Gesture::AltLeft:
        QTest::keyClick(handle, Qt::Key_Left, Qt::AltModifier);
        break;
    case Gesture::AltRight:
        QTest::keyClick(handle, Qt::Key_Right, Qt::AltModifier);
        break;
    case Gesture::Backspace:
        QTest::keyClick(handle, Qt::Key_Backspace);
        break;
    case Gesture::Escape:
        QTest::keyClick(handle, Qt::Key_Escape);
        break;
    case Gesture::BackButton:
        QTest::mouseClick(handle, Qt::BackButton, {}, position(spot));
        break;
    case Gesture::BackButtonDoubleClick:
        // Two quick presses, the second of which also arrives as a double click.
        QTest::mouseDClick(handle, Qt::BackButton, {}, position(spot));
        break;
    case Gesture::ForwardButton:
        QTest::mouseClick(handle, Qt::ForwardButton, {}, position(spot));
        break;
    }
}

// Depth alone cannot tell List from Notice, so the type of the top entry is tested with it, and
// its visibility shows that it is really on screen.
bool TestBackGestures::shows(Screen screen) const
{
    QWidget *top = window()->top();
    switch (screen) {
    case Screen::Home:
        return window()->depth() == 1 && m_portal->grid->isVisible();
    case Screen::List:
        return window()->depth() == 2 && qobject_cast<ListCartes *>(top) && top->isVisible();
    case Screen::Map:
        return window()->depth() == 3 && qobject_cast<Carte *>(top) && top->isVisible();
    case Screen::Notice:
        return window()->depth() == 2 && qobject_cast<ModalDialog *>(top) && top->isVisible();
    }
    return false;
}

void TestBackGestures::gestureOnEachScreen_data()
{
    QTest::addColumn<Screen>("from");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<Screen>("to");
    QTest::addColumn<Focus>("focus");

    // Nothing lies below Home, so going back leaves screen and focus alone.
    QTest::newRow("home, Alt+Left") << Screen::Home << Gesture::AltLeft << Spot::None << Screen::Home << Focus::Unchanged;
    QTest::newRow("home, back button on a tile") << Screen::Home << Gesture::BackButton << Spot::Body << Screen::Home << Focus::Unchanged;
    QTest::newRow("home, back button on the title") << Screen::Home << Gesture::BackButton << Spot::TopBar << Screen::Home << Focus::Unchanged;

    // Leaving the list gives the focus back to the tile that opened it.
    QTest::newRow("list, Alt+Left") << Screen::List << Gesture::AltLeft << Spot::None << Screen::Home << Focus::KtvsTile;
    QTest::newRow("list, back button on a row") << Screen::List << Gesture::BackButton << Spot::Body << Screen::Home << Focus::KtvsTile;
    QTest::newRow("list, back button on the title") << Screen::List << Gesture::BackButton << Spot::TopBar << Screen::Home << Focus::KtvsTile;
    // The first press goes from depth 2 to 1, and the second finds Home, where there is nothing
    // left to close.
    QTest::newRow("list, back button double-clicked") << Screen::List << Gesture::BackButtonDoubleClick << Spot::Body << Screen::Home << Focus::KtvsTile;
    // The offscreen platform binds Backspace to Back, as Windows does.
    QTest::newRow("list, Backspace") << Screen::List << Gesture::Backspace << Spot::None << Screen::List << Focus::Unchanged;
    QTest::newRow("list, Alt+Right") << Screen::List << Gesture::AltRight << Spot::None << Screen::List << Focus::Unchanged;
    QTest::newRow("list, forward button on a row") << Screen::List << Gesture::ForwardButton << Spot::Body << Screen::List << Focus::Unchanged;
    QTest::newRow("list, Escape") << Screen::List << Gesture::Escape << Spot::None << Screen::List << Focus::Unchanged;

    // One step back from the map uncovers the list, which takes the focus.
    QTest::newRow("map, Alt+Left") << Screen::Map << Gesture::AltLeft << Spot::None << Screen::List << Focus::MapList;
    QTest::newRow("map, back button on the map") << Screen::Map << Gesture::BackButton << Spot::Body << Screen::List << Focus::MapList;
    QTest::newRow("map, back button on the title") << Screen::Map << Gesture::BackButton << Spot::TopBar << Screen::List << Focus::MapList;
    QTest::newRow("map, back button in a corner") << Screen::Map << Gesture::BackButton << Spot::BottomLeft << Screen::List << Focus::MapList;
    // Each of the two presses closes one entry: depth 3 to 2, then 2 to 1, so the row ends on Home
    // and not on the list.
    QTest::newRow("map, back button double-clicked") << Screen::Map << Gesture::BackButtonDoubleClick << Spot::Body << Screen::Home << Focus::KtvsTile;
    QTest::newRow("map, Backspace") << Screen::Map << Gesture::Backspace << Spot::None << Screen::Map << Focus::Unchanged;
    QTest::newRow("map, Alt+Right") << Screen::Map << Gesture::AltRight << Spot::None << Screen::Map << Focus::Unchanged;
    QTest::newRow("map, forward button") << Screen::Map << Gesture::ForwardButton << Spot::Body << Screen::Map << Focus::Unchanged;
    QTest::newRow("map, Escape") << Screen::Map << Gesture::Escape << Spot::None << Screen::Map << Focus::Unchanged;

    // A notice stays open under these gestures, wherever the pointer is, and keeps the focus it
    // had.
    QTest::newRow("notice, Alt+Left") << Screen::Notice << Gesture::AltLeft << Spot::None << Screen::Notice << Focus::Unchanged;
    QTest::newRow("notice, back button on the card") << Screen::Notice << Gesture::BackButton << Spot::NoticeCard << Screen::Notice << Focus::Unchanged;
    QTest::newRow("notice, back button on the shade") << Screen::Notice << Gesture::BackButton << Spot::BottomLeft << Screen::Notice << Focus::Unchanged;
    QTest::newRow("notice, Backspace") << Screen::Notice << Gesture::Backspace << Spot::None << Screen::Notice << Focus::Unchanged;
}

void TestBackGestures::gestureOnEachScreen()
{
    QFETCH(Screen, from);
    QFETCH(Gesture, gesture);
    QFETCH(Spot, spot);
    QFETCH(Screen, to);
    QFETCH(Focus, focus);

    open(from);
    // A failed QVERIFY inside open() returns from open() alone, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    const int gridScroll = m_portal->grid->verticalScrollBar()->value();
    // The fallbacks 0 and -1 are never compared: without a list before the gesture, no row has one
    // after it.
    const int listScroll = list() ? list()->verticalScrollBar()->value() : 0;
    const int listRow = list() ? list()->currentIndex().row() : -1;
    QWidget *focusBefore = QApplication::focusWidget();
    QVERIFY(focusBefore);
    const int depthBefore = window()->depth();
    // A QPointer turns null when its widget is deleted, which is how the end of a closed page is
    // noticed below.
    const QPointer<QWidget> topBefore = window()->top();

    perform(gesture, spot);

    QVERIFY(shows(to));
    switch (focus) {
    case Focus::Unchanged:
        QCOMPARE(QApplication::focusWidget(), focusBefore);
        break;
    case Focus::KtvsTile:
        QCOMPARE(QApplication::focusWidget(), tap(TileAction::MapCatalogue));
        break;
    case Focus::MapList:
        QCOMPARE(QApplication::focusWidget(), list());
        break;
    }
    // What shows again is as it was left.
    QCOMPARE(m_portal->grid->verticalScrollBar()->value(), gridScroll);
    // A list that was itself closed is skipped; one that stayed on the stack or was uncovered must
    // be unchanged.
    if (list()) {
        QCOMPARE(list()->verticalScrollBar()->value(), listScroll);
        QCOMPARE(list()->currentIndex().row(), listRow);
    }
    // A closed entry may be deleted only once the event loop runs, so its end is waited for. At
    // equal depth the top must be the very same widget, not a new one of the same type.
    if (window()->depth() < depthBefore)
        QTRY_VERIFY(topBefore.isNull());
    else
        QCOMPARE(window()->top(), topBefore.data());
}

// The tests need a QApplication, which this main() creates. The .moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBackGestures)
#include "tst_backgestures.moc"
