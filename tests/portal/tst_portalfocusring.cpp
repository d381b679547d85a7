// The tiles' focus ring shows only when the keyboard brought the focus: after
// Tab, Backtab, an arrow or any key, and on coming back from a notice or the
// map list opened from the keyboard; never after a click of any button. It is
// drawn on the tile's outline, clear of the label.

#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "portal/PortalTiles.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "support/WidgetParts.h"
#include "ui/ModalDialog.h"
#include "ui/Page.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace koriv;

namespace {

// Each value names a whole course of input that ends with the focus on the target tile. The names
// with two halves say how the page was opened and how it was left, and takeFocus plays each half
// in its own switch. A new value that opens a page needs a case in both switches, since the second
// has a default that does nothing.
enum class Route {
    Tab,
    Backtab,
    RightArrow,
    LeftArrow,
    KeyAfterRightClick,
    Click,
    RightClick,
    TabThenClick,
    TabThenRightClick,
    NoticeByKeyClosedByClick,
    NoticeByKeyClosedByEscape,
    NoticeByClickClosedByClick,
    NoticeByClickClosedByEscape,
    ListByKeyBackByClick,
    ListByClickBackByClick,
};

// QColor::rgb() gives an opaque value, so a pixel's alpha plays no part in the match.
bool isRing(const QColor &c)
{
    return sameColour(c.rgb(), theme::focusRing, 7);
}

} // namespace

// Lets a Route travel through the columns of a data table. The macro has to stand at global scope,
// hence after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Route)

class TestPortalFocusRing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ringShowsOnlyWhenTheKeyboardBroughtTheFocus_data();
    void ringShowsOnlyWhenTheKeyboardBroughtTheFocus();
    void noticeButtonShowsTheRingOnlyWhenOpenedFromTheKeyboard_data();
    void noticeButtonShowsTheRingOnlyWhenOpenedFromTheKeyboard();
    void mapListOpenedFromTheKeyboardMarksItsCurrentRow_data();
    void mapListOpenedFromTheKeyboardMarksItsCurrentRow();

private:
    // The pointer belongs to the current window and is dead once cleanup() has run, so fetch it
    // anew in each test.
    Tile *tile(int index) const { return gridTile(*m_portal->grid, index); }
    void click(QPoint inWindow, Qt::MouseButton button = Qt::LeftButton);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void moveMouseAway();
    void clickOk();
    void takeFocus(Route route, int target);

    // Made in init() and dropped in cleanup(), so every data row starts with a window that has
    // seen no key and no click.
    std::unique_ptr<PortalWindow> m_portal;
};

// Runs before every data row. The window must be active before a test begins: without an active
// window QApplication::focusWidget() is null, and the focus checks below would wait in vain.
void TestPortalFocusRing::init()
{
    m_portal = std::make_unique<PortalWindow>();
    QVERIFY(m_portal->grid);
    QVERIFY(m_portal->showWithBody(1000, 800));
    m_portal->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_portal->window.get()));
}

void TestPortalFocusRing::cleanup()
{
    m_portal.reset();
}

// Through the window, as the window system delivers them.
void TestPortalFocusRing::click(QPoint inWindow, Qt::MouseButton button)
{
    QTest::mouseClick(m_portal->window->windowHandle(), button, {}, inWindow);
}

// The key goes to the window and not to a chosen widget, so Qt itself finds the focused widget and
// moves the focus on Tab.
void TestPortalFocusRing::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_portal->window->windowHandle(), key, modifiers);
}

// Into the page's outer margin, so that no tile shows its hover feedback.
void TestPortalFocusRing::moveMouseAway()
{
    // The first tile starts 20 pixels in from the grid's corner, so (5, 5) touches none.
    QTest::mouseMove(m_portal->window->windowHandle(),
                     m_portal->grid->mapTo(m_portal->window.get(), QPoint(5, 5)));
}

void TestPortalFocusRing::clickOk()
{
    // Holds only while a notice is on top of the stack; on any other page the cast gives null and
    // the check fails here.
    auto *dialog = qobject_cast<ModalDialog *>(m_portal->window->top());
    QVERIFY(dialog);
    QPushButton *ok = dialogButtons(*dialog->findChild<DialogCard *>()).constFirst();
    click(ok->mapTo(m_portal->window.get(), ok->rect().center()));
}

// Brings the focus to the target in two steps: the first switch plays the input on the home page,
// the second closes what that input opened. Starting from a neighbour uses a right click, which
// focuses a tile without running its action. Routes that start at target - 1 need a tile before
// the target, and those at target + 1 need one after it.
void TestPortalFocusRing::takeFocus(Route route, int target)
{
    PageStack *window = m_portal->window.get();
    switch (route) {
    case Route::Tab:
        // For target 3 this focuses tile 2, and Tab then steps to 3. The click also makes the
        // mouse the last input, so a ring seen afterwards is owed to the key.
        click(logoInWindow(m_portal->window.get(), target - 1), Qt::RightButton);
        key(Qt::Key_Tab);
        break;
    case Route::Backtab:
        click(logoInWindow(m_portal->window.get(), target + 1), Qt::RightButton);
        // Shift+Tab arrives from a real keyboard as Key_Backtab with Shift held, so both are sent.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Route::RightArrow:
        click(logoInWindow(m_portal->window.get(), target - 1), Qt::RightButton);
        key(Qt::Key_Right);
        break;
    case Route::LeftArrow:
        click(logoInWindow(m_portal->window.get(), target + 1), Qt::RightButton);
        key(Qt::Key_Left);
        break;
    case Route::KeyAfterRightClick:
        click(logoInWindow(m_portal->window.get(), target), Qt::RightButton);
        // Home scrolls the grid and leaves the focus where it is. The tile was focused by the
        // mouse, and a mere key press must be enough to bring the ring out.
        key(Qt::Key_Home);
        break;
    case Route::Click:
        click(logoInWindow(m_portal->window.get(), target));
        break;
    case Route::RightClick:
        click(logoInWindow(m_portal->window.get(), target), Qt::RightButton);
        break;
    case Route::TabThenClick:
        // Tab has already put the focus on the target when the click comes, so the click moves no
        // focus. The ring can go only if the tile heeds the latest input and not just the reason
        // it was focused.
        click(logoInWindow(m_portal->window.get(), target - 1), Qt::RightButton);
        key(Qt::Key_Tab);
        click(logoInWindow(m_portal->window.get(), target));
        break;
    case Route::TabThenRightClick:
        click(logoInWindow(m_portal->window.get(), target - 1), Qt::RightButton);
        key(Qt::Key_Tab);
        click(logoInWindow(m_portal->window.get(), target), Qt::RightButton);
        break;
    // These three open the page from a tile reached with Tab, so both the arrival and the opening
    // are done by keys.
    case Route::NoticeByKeyClosedByClick:
    case Route::NoticeByKeyClosedByEscape:
    case Route::ListByKeyBackByClick:
        click(logoInWindow(m_portal->window.get(), target - 1), Qt::RightButton);
        key(Qt::Key_Tab);
        key(Qt::Key_Return);
        break;
    case Route::NoticeByClickClosedByClick:
    case Route::NoticeByClickClosedByEscape:
    case Route::ListByClickBackByClick:
        click(logoInWindow(m_portal->window.get(), target));
        break;
    }

    // A depth of 2 proves that the first switch really opened a page; otherwise the closing input
    // would land on the home page and the row would test nothing.
    switch (route) {
    case Route::NoticeByKeyClosedByClick:
    case Route::NoticeByClickClosedByClick:
        QCOMPARE(window->depth(), 2);
        clickOk();
        break;
    // Escape is a key too, yet it must not bring a ring to a tile whose notice was opened by a
    // click: the opening decides, not the closing.
    case Route::NoticeByKeyClosedByEscape:
    case Route::NoticeByClickClosedByEscape:
        QCOMPARE(window->depth(), 2);
        key(Qt::Key_Escape);
        break;
    case Route::ListByKeyBackByClick:
    case Route::ListByClickBackByClick: {
        QVERIFY(qobject_cast<ListCartes *>(window->top()));
        QVERIFY(clickBack(window));
        break;
    }
    // The other routes never left the home page, so there is nothing to close.
    default:
        break;
    }
    // Holds for every route: the caller examines a tile on the home page, which has to be on top
    // again.
    QCOMPARE(window->depth(), 1);
}

void TestPortalFocusRing::ringShowsOnlyWhenTheKeyboardBroughtTheFocus_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("ring");

    // An address tile between two others: the second one.
    int addressesSeen = 0;
    // The action is tested first, so the counter moves only on address tiles. With address tiles
    // at 1 and 3, it reads 0 at index 1, which is passed over, and 1 at index 3, which is taken.
    const int address = tileIndexWhere([&addressesSeen](const PortalTile &tile) {
        return tile.action == TileAction::OpenAddress && addressesSeen++ == 1;
    });
    const int notice = tileIndexOf(TileAction::ShowNotice);
    const int maps = tileIndexOf(TileAction::MapCatalogue);

    QTest::newRow("Tab") << Route::Tab << address << true;
    QTest::newRow("Backtab") << Route::Backtab << address << true;
    QTest::newRow("right arrow") << Route::RightArrow << address << true;
    QTest::newRow("left arrow") << Route::LeftArrow << address << true;
    QTest::newRow("a key after a right click") << Route::KeyAfterRightClick << address << true;
    QTest::newRow("click") << Route::Click << address << false;
    QTest::newRow("right click") << Route::RightClick << address << false;
    QTest::newRow("Tab, then a click") << Route::TabThenClick << address << false;
    QTest::newRow("Tab, then a right click") << Route::TabThenRightClick << address << false;
    QTest::newRow("notice opened with Return, closed by clicking OK") << Route::NoticeByKeyClosedByClick << notice << true;
    QTest::newRow("notice opened with Return, closed with Escape") << Route::NoticeByKeyClosedByEscape << notice << true;
    QTest::newRow("notice opened by a click, closed by clicking OK") << Route::NoticeByClickClosedByClick << notice << false;
    QTest::newRow("notice opened by a click, closed with Escape") << Route::NoticeByClickClosedByEscape << notice << false;
    QTest::newRow("map list opened with Return, back by a click") << Route::ListByKeyBackByClick << maps << true;
    QTest::newRow("map list opened by a click, back by a click") << Route::ListByClickBackByClick << maps << false;
}

void TestPortalFocusRing::ringShowsOnlyWhenTheKeyboardBroughtTheFocus()
{
    QFETCH(Route, route);
    QFETCH(int, target);
    QFETCH(bool, ring);

    Tile *t = tile(target);
    // Both pictures are taken with the pointer in the same spot, so hover feedback cannot account
    // for a difference between them.
    moveMouseAway();
    // Taken before any input, as the picture of the tile without a ring.
    const QImage before = t->grab().toImage();

    takeFocus(route, target);
    QTRY_COMPARE(QApplication::focusWidget(), t->tapArea());
    // Most routes leave the pointer on a tile, so it has to move off again before the second
    // picture.
    moveMouseAway();
    const QImage after = t->grab().toImage();

    // The middle of each side of the outline.
    const int w = after.width();
    const int h = after.height();
    // Each point lies one pixel in from its edge. In a picture 233 pixels square they are (116,
    // 1), (1, 116), (231, 116) and (116, 231).
    for (QPoint p : {QPoint(w / 2, 1), QPoint(1, h / 2), QPoint(w - 2, h / 2), QPoint(w / 2, h - 2)}) {
        QVERIFY2(isRing(after.pixelColor(p)) == ring,
                 qPrintable(QStringLiteral("(%1, %2): %3").arg(p.x()).arg(p.y()).arg(after.pixelColor(p).name())));
        // Without this, an outline that happens to have the ring's colour at rest would pass for a
        // ring.
        QVERIFY(!isRing(before.pixelColor(p)));
    }
    // The ring adds no pixel of its colour to the label strip, text included.
    const QRect label = tileLabel(*t)->geometry();
    // An empty rectangle would let the loops below finish without looking at a single pixel.
    QVERIFY(!label.isEmpty());
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            // Only pixels that took on the colour since the first picture count, so label text of
            // a similar colour raises no alarm.
            if (isRing(after.pixelColor(x, y)) && !isRing(before.pixelColor(x, y)))
                QFAIL(qPrintable(QStringLiteral("ring colour in the label at (%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestPortalFocusRing::noticeButtonShowsTheRingOnlyWhenOpenedFromTheKeyboard_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("opened with Return") << true;
    QTest::newRow("opened by a click") << false;
}

void TestPortalFocusRing::noticeButtonShowsTheRingOnlyWhenOpenedFromTheKeyboard()
{
    QFETCH(bool, byKeyboard);
    const int notice = tileIndexOf(TileAction::ShowNotice);
    // One full round of opening and closing leaves the focus on the notice tile, so a single
    // Return or click opens it again. Both rounds end with Escape, so in the click row a key has
    // just been pressed and the button must still show no ring.
    takeFocus(byKeyboard ? Route::NoticeByKeyClosedByEscape : Route::NoticeByClickClosedByEscape, notice);
    // Open it again the same way and look at it before it closes.
    if (byKeyboard)
        key(Qt::Key_Return);
    else
        click(logoInWindow(m_portal->window.get(), notice));
    auto *dialog = qobject_cast<ModalDialog *>(m_portal->window->top());
    QVERIFY(dialog);
    QPushButton *ok = dialogButtons(*dialog->findChild<DialogCard *>()).constFirst();
    // The picture is worth taking only once the button has the focus, as the ring depends on it.
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    moveMouseAway();
    const QImage shown = ok->grab().toImage();
    // The button's border, left of its text.
    QCOMPARE(isRing(shown.pixelColor(1, shown.height() / 2)), byKeyboard);
    // A click on the card's background, beside the button, hides it.
    if (byKeyboard) {
        // The point is 10 pixels in from the card's lower left corner. The button must keep the
        // focus after the click: if it lost it, the ring would vanish for that reason and the
        // check would prove nothing about the mouse.
        DialogCard *card = dialog->findChild<DialogCard *>();
        click(card->mapTo(m_portal->window.get(), QPoint(10, card->height() - 10)));
        QCOMPARE(QApplication::focusWidget(), ok);
        QTRY_VERIFY(!isRing(ok->grab().toImage().pixelColor(1, shown.height() / 2)));
    }
}

void TestPortalFocusRing::mapListOpenedFromTheKeyboardMarksItsCurrentRow_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("opened with Return") << true;
    QTest::newRow("opened by a click") << false;
}

void TestPortalFocusRing::mapListOpenedFromTheKeyboardMarksItsCurrentRow()
{
    QFETCH(bool, byKeyboard);
    const int maps = tileIndexOf(TileAction::MapCatalogue);
    // The same steps as the ListBy routes, spelled out here because takeFocus would also go back
    // and close the list.
    if (byKeyboard) {
        click(logoInWindow(m_portal->window.get(), maps - 1), Qt::RightButton);
        key(Qt::Key_Tab);
        key(Qt::Key_Return);
    } else {
        click(logoInWindow(m_portal->window.get(), maps));
    }
    auto *page = qobject_cast<ListCartes *>(m_portal->window->top());
    QVERIFY(page);
    MapListView *list = page->findChild<MapListView *>();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    moveMouseAway();
    // visualRect() answers in viewport coordinates, so the viewport is what gets grabbed below; a
    // picture of the whole list could be shifted by its frame.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QImage shot = list->viewport()->grab().toImage();
    // The ring's left side, beside the album glyph.
    QCOMPARE(isRing(shot.pixelColor(first.left() + 2, first.center().y())), byKeyboard);
}

// The class is declared in a .cpp, so its moc output has to be included after it, as the next line
// does.
QTEST_MAIN(TestPortalFocusRing)
#include "tst_portalfocusring.moc"
