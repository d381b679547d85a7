/*
 * Opens the two notice tiles in a shown portal window and checks the dialog's texts, layout,
 * focus, accessibility and ways of closing. Clicks and most keys go to the native window, so
 * stacking and keyboard focus decide who receives them, as for a user. An open notice is a second
 * entry on the window's page stack: depth 2 means open, depth 1 means back on the home page. The
 * helpers look up the dialog, its card and its button from the top of that stack at each call, so
 * they follow whichever notice is open. Several tests also check that the launcher recorded no
 * call.
 */
#include "app/KorivPortal.h"
#include "portal/ContactNoticeTexts.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "support/WidgetParts.h"
#include "ui/ModalDialog.h"
#include "ui/PageStack.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace koriv;

namespace {

// Both are positions in portalTiles, looked up so that the tests don't depend on the order of the
// tiles. The data rows pair this one with the BROXEN texts, so the lookup by action has to find
// that tile.
const int broxen = tileIndexOf(TileAction::ShowNotice);
const int ulmi = tileIndexWhere([](const PortalTile &t) { return t.label == u"ULMI"; });

enum class Close { ClickOk, SpaceOnOk, EnterOnOk, Escape, ClickShadeOverAddressTile };

// Shared by two data functions. The order of the columns must match the order of the values in
// addNoticeRows().
void addNoticeColumns()
{
    QTest::addColumn<int>("tileIndex");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("button");
}

// The texts are spelled out here instead of being read from portalTiles, so a wording changed
// there has to be changed here as well.
void addNoticeRows()
{
    QTest::newRow("BROXEN") << broxen << QStringLiteral("Info BROXEN")
                            << QStringLiteral("Bien vouloir prendre attache avec la Direction Generale des "
                                              "Travaux d'Infrastructures du KORIV")
                            << QStringLiteral("OK");
    QTest::newRow("ULMI") << ulmi << QStringLiteral("Info ULMI")
                          << QStringLiteral("Bien vouloir prendre attache avec la Division des Ouvrages d'Art du KORIV")
                          << QStringLiteral("OK");
}

} // namespace

// Lets Close be used as a test data column. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Close)

class TestNotices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tileOpensItsNoticeOverTheHomePage_data();
    void tileOpensItsNoticeOverTheHomePage();
    void closingLeavesTheHomePageAsItWas_data();
    void closingLeavesTheHomePageAsItWas();
    void clicksOnTheCardKeepItOpen();
    void homePageTakesNoInputWhileOpen();
    void focusMovesIntoTheNoticeAndBackToTheTile_data();
    void focusMovesIntoTheNoticeAndBackToTheTile();
    void eachOpeningIsAFreshNoticeWithItsOwnTexts();
    void screenReadersSeeAModalAlertNamedByItsTitle_data();
    void screenReadersSeeAModalAlertNamedByItsTitle();

private:
    TapArea *tap(int index) const { return tileTap(m_portal->window.get(), index); }
    void click(QPoint inWindow);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void openByClick(int index);
    // Null while the home page is on top, because the top entry is then not a ModalDialog.
    ModalDialog *dialog() const { return qobject_cast<ModalDialog *>(m_portal->window->top()); }
    DialogCard *card() const { return dialog() ? dialog()->findChild<DialogCard *>() : nullptr; }
    // Null unless the card has exactly one button, so a second button would fail the tests that
    // use this one.
    QPushButton *okButton() const { return card() && dialogButtons(*card()).size() == 1 ? dialogButtons(*card()).first() : nullptr; }
    // In window coordinates, to be compared with click positions. Needs an open notice, as card()
    // is not checked for null.
    QRect cardInWindow() const { return QRect(card()->mapTo(m_portal->window.get(), QPoint()), card()->size()); }

    // Made afresh for each data row, so scroll position, focus and recorded launcher calls don't
    // carry over.
    std::unique_ptr<PortalWindow> m_portal;
};

void TestNotices::init()
{
    m_portal = std::make_unique<PortalWindow>();
    QVERIFY(m_portal->grid);
    QVERIFY(m_portal->showWithBody(1000, 800));
    m_portal->window->activateWindow();
    // QApplication::focusWidget() reports a widget only in the active window, so the focus checks
    // would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_portal->window.get()));
}

void TestNotices::cleanup()
{
    m_portal.reset();
}

// Through the window, as the window system delivers a click: whatever lies
// on top at that point receives it.
void TestNotices::click(QPoint inWindow)
{
    QTest::mouseClick(m_portal->window->windowHandle(), Qt::LeftButton, {}, inWindow);
}

// To whatever has the keyboard focus.
void TestNotices::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_portal->window->windowHandle(), key, modifiers);
}

void TestNotices::openByClick(int index)
{
    // The click goes by position, so the tile's logo must be in view: a test that makes the window
    // too short for it has to scroll there first.
    click(logoInWindow(m_portal->window.get(), index));
    QCOMPARE(m_portal->window->depth(), 2);
    QVERIFY(card());
}

void TestNotices::tileOpensItsNoticeOverTheHomePage_data()
{
    addNoticeColumns();
    addNoticeRows();
}

void TestNotices::tileOpensItsNoticeOverTheHomePage()
{
    QFETCH(int, tileIndex);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, button);

    // Taken before the click, because top() is the dialog afterwards.
    QWidget *home = m_portal->window->top();
    openByClick(tileIndex);
    QCOMPARE(dialogTitle(*card())->text(), title);
    QCOMPARE(dialogMessage(*card())->text(), message);
    QVERIFY(dialogMessage(*card())->wordWrap());
    QCOMPARE(dialogButtons(*card()).size(), 1);
    QCOMPARE(okButton()->text(), button);
    QVERIFY(okButton()->isVisible());

    // The shade covers the whole window; the page stays underneath, shown.
    QCOMPARE(dialog()->geometry(), m_portal->window->rect());
    QCOMPARE(m_portal->window->entryAt(0), home);
    QVERIFY(home->isVisible());
    // A compact card, centred, with the whole message on it.
    const QRect c = cardInWindow();
    // One pixel of slack for rounding. In a window 1000 wide the centre is x = 499; a card 401
    // wide would need to start at 299.5, so it starts at 299 or 300 and its centre is 499 or 500.
    QVERIFY(qAbs(c.center().x() - m_portal->window->rect().center().x()) <= 1);
    QVERIFY(qAbs(c.center().y() - m_portal->window->rect().center().y()) <= 1);
    QVERIFY(c.width() < m_portal->window->width() / 2);
    // A wrapped label that is lower than its text needs at this width would cut off the last
    // lines.
    QVERIFY(dialogMessage(*card())->height() >= dialogMessage(*card())->heightForWidth(dialogMessage(*card())->width()));
    // With the bottom right corner on the card, the button doesn't run over the card's right or
    // lower edge.
    QVERIFY(c.contains(okButton()->mapTo(m_portal->window.get(), okButton()->rect().bottomRight())));
    // The button sits at the right of the action row.
    QVERIFY(okButton()->geometry().right() > card()->width() * 3 / 4);
    QVERIFY(m_portal->launcher.calls().isEmpty());
}

void TestNotices::closingLeavesTheHomePageAsItWas_data()
{
    QTest::addColumn<int>("tileIndex");
    QTest::addColumn<Close>("how");

    const std::pair<const char *, Close> ways[] = {
        {"click OK", Close::ClickOk},
        {"Space on OK", Close::SpaceOnOk},
        {"Enter on OK", Close::EnterOnOk},
        {"Escape", Close::Escape},
        {"click on the shade over an address tile", Close::ClickShadeOverAddressTile},
    };
    // Two tiles and five ways give ten rows, named like "BROXEN, Escape".
    for (int index : {broxen, ulmi}) {
        for (const auto &[name, how] : ways)
            QTest::addRow("%s, %s", index == broxen ? "BROXEN" : "ULMI", name) << index << how;
    }
}

void TestNotices::closingLeavesTheHomePageAsItWas()
{
    QFETCH(int, tileIndex);
    QFETCH(Close, how);

    // Short enough for the grid to scroll; scrolled to the bottom, where the
    // notice tiles are.
    QVERIFY(m_portal->showWithBody(1000, 400));
    QScrollBar *bar = m_portal->grid->verticalScrollBar();
    // Without a scroll range the position would stay at its minimum anyway, and the check after
    // closing would prove nothing.
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    QWidget *home = m_portal->window->top();

    openByClick(tileIndex);
    // Becomes null when the dialog is destroyed, which is how the end of the test sees that the
    // closed notice does not stay alive.
    QPointer<ModalDialog> opened = dialog();
    // The Space and Enter rows type into whatever has the focus, so the button must have it before
    // a key is sent.
    QTRY_COMPARE(QApplication::focusWidget(), okButton());

    switch (how) {
    case Close::ClickOk:
        click(okButton()->mapTo(m_portal->window.get(), okButton()->rect().center()));
        break;
    case Close::SpaceOnOk:
        key(Qt::Key_Space);
        break;
    case Close::EnterOnOk:
        key(Qt::Key_Return);
        break;
    case Close::Escape:
        key(Qt::Key_Escape);
        break;
    case Close::ClickShadeOverAddressTile: {
        // A point on the shade, off the card, with an address tile's tap area
        // right beneath it.
        const QRect viewport(m_portal->grid->mapTo(m_portal->window.get(), QPoint()), m_portal->grid->size());
        // A null point stands for "none found yet": the loop ends at the first logo that fits, and
        // the check after it fails if no address tile is both in view and clear of the card.
        QPoint spot;
        for (size_t i = 0; i < portalTiles.size() && spot.isNull(); ++i) {
            const QPoint p = logoInWindow(m_portal->window.get(), int(i));
            if (portalTiles[i].action == TileAction::OpenAddress && viewport.contains(p) && !cardInWindow().contains(p))
                spot = p;
        }
        QVERIFY(!spot.isNull());
        // Searched from the home page, the point hits a tile, since the dialog is not a child of
        // that page. Searched from the window, the same point hits the dialog on top. Together
        // they show that the click would have reached the tile without the shade.
        QVERIFY(qobject_cast<TapArea *>(home->childAt(home->mapFrom(m_portal->window.get(), spot))));
        QCOMPARE(m_portal->window->childAt(spot), dialog());
        click(spot);
        break;
    }
    }

    QCOMPARE(m_portal->window->depth(), 1);
    QCOMPARE(m_portal->window->top(), home);
    QVERIFY(home->isVisible());
    QVERIFY(home->isEnabled());
    QCOMPARE(bar->value(), scrolled);
    // The grid's own scroll bar and the overlay bar must both still show the old position.
    QCOMPARE(overlayScrollBar(m_portal->grid)->value(), scrolled);
    // Retried, because the dialog may be destroyed only after the event loop has turned.
    QTRY_VERIFY(opened.isNull());
    // Matters most for the click on the shade, which lies right over an address tile: it must not
    // pass through and launch.
    QVERIFY(m_portal->launcher.calls().isEmpty());
}

void TestNotices::clicksOnTheCardKeepItOpen()
{
    openByClick(broxen);
    QLabel *message = dialogMessage(*card());
    click(message->mapTo(m_portal->window.get(), message->rect().center()));
    click(card()->mapTo(m_portal->window.get(), QPoint(4, card()->height() - 4)));  // the card's own margin
    // Just inside the title's top left corner, so that the message, the bare card and the title
    // have each been clicked.
    click(dialogTitle(*card())->mapTo(m_portal->window.get(), QPoint(2, 2)));
    QCOMPARE(m_portal->window->depth(), 2);

    // Pressed on the shade, released on the card: not a click outside.
    const QPoint shade(10, m_portal->window->height() - 10);
    // Qt keeps sending the move and the release to the widget that took the press, so the shade
    // receives this release although its position is on the card.
    QTest::mousePress(m_portal->window->windowHandle(), Qt::LeftButton, {}, shade);
    QTest::mouseMove(m_portal->window->windowHandle(), message->mapTo(m_portal->window.get(), message->rect().center()));
    QTest::mouseRelease(m_portal->window->windowHandle(), Qt::LeftButton, {}, message->mapTo(m_portal->window.get(), message->rect().center()));
    QCOMPARE(m_portal->window->depth(), 2);
    // The right button on the shade does not close it either.
    QTest::mouseClick(m_portal->window->windowHandle(), Qt::RightButton, {}, shade);
    QCOMPARE(m_portal->window->depth(), 2);
}

void TestNotices::homePageTakesNoInputWhileOpen()
{
    QVERIFY(m_portal->showWithBody(1000, 400));
    QScrollBar *bar = m_portal->grid->verticalScrollBar();
    // Opened from the keyboard this time, so the tile holds the focus when the notice appears.
    tap(broxen)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    QCOMPARE(m_portal->window->depth(), 2);
    QPointer<ModalDialog> first = dialog();
    QTRY_COMPARE(QApplication::focusWidget(), okButton());

    // Tab and Backtab never leave the card.
    for (int i = 0; i < 4; ++i) {
        // The OK button is the only stop on the card, so each step must come round to it again.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), okButton());
    }
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), okButton());
    // Page keys do not scroll the page behind.
    const int scrolled = bar->value();
    key(Qt::Key_PageDown);
    key(Qt::Key_End);
    QCOMPARE(bar->value(), scrolled);

    // Even keys sent straight at tiles go nowhere: no second notice, no launch.
    QTest::keyClick(tap(ulmi), Qt::Key_Space);
    QTest::keyClick(tap(0), Qt::Key_Return);
    QCOMPARE(m_portal->window->depth(), 2);
    // The same object with the same title shows that the first notice was neither replaced nor
    // refilled.
    QCOMPARE(dialog(), first.data());
    QCOMPARE(dialogTitle(*card())->text(), QStringLiteral("Info BROXEN"));

    // A click on the ULMI tile's place lands on the shade: it closes the
    // notice and opens nothing.
    bar->setValue(bar->maximum());
    // On the card the click would leave the notice open, so the point has to lie on the shade.
    QVERIFY(!cardInWindow().contains(logoInWindow(m_portal->window.get(), ulmi)));
    click(logoInWindow(m_portal->window.get(), ulmi));
    QCOMPARE(m_portal->window->depth(), 1);
    QVERIFY(m_portal->launcher.calls().isEmpty());
}

void TestNotices::focusMovesIntoTheNoticeAndBackToTheTile_data()
{
    QTest::addColumn<int>("tileIndex");
    QTest::addColumn<bool>("openWithKeyboard");
    QTest::addColumn<bool>("closeWithEscape");
    QTest::addColumn<bool>("windowActive");

    // The rows cover both ways of opening and both ways of closing for an active window. The
    // inactive rows open by click only, since a click needs no keyboard focus.
    QTest::newRow("BROXEN: click, OK") << broxen << false << false << true;
    QTest::newRow("BROXEN: Space, Escape") << broxen << true << true << true;
    QTest::newRow("ULMI: Space, OK") << ulmi << true << false << true;
    QTest::newRow("ULMI: click, Escape") << ulmi << false << true << true;
    // Another window has the focus: the portal's own focus still moves.
    QTest::newRow("inactive window: BROXEN: click, OK") << broxen << false << false << false;
    QTest::newRow("inactive window: ULMI: click, Escape") << ulmi << false << true << false;
}

void TestNotices::focusMovesIntoTheNoticeAndBackToTheTile()
{
    QFETCH(int, tileIndex);
    QFETCH(bool, openWithKeyboard);
    QFETCH(bool, closeWithEscape);
    QFETCH(bool, windowActive);

    // Declared whether it is needed or not, but shown only for the inactive rows, where it takes
    // the activation away from the portal.
    QWidget other;
    if (!windowActive) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!m_portal->window->isActiveWindow());
    }

    if (openWithKeyboard) {
        tap(tileIndex)->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QCOMPARE(m_portal->window->depth(), 2);
    } else {
        openByClick(tileIndex);
    }
    // The window's focus widget: the one that has the keyboard once the window is active.
    QTRY_COMPARE(m_portal->window->focusWidget(), okButton());

    // Started only after the focus has settled on the button, so the first change it records comes
    // from closing the notice.
    QSignalSpy focusChanges(qApp, &QApplication::focusChanged);
    if (closeWithEscape)
        key(Qt::Key_Escape);
    else
        click(okButton()->mapTo(m_portal->window.get(), okButton()->rect().center()));
    QCOMPARE(m_portal->window->depth(), 1);
    QTRY_COMPARE(m_portal->window->focusWidget(), tap(tileIndex));
    // In an inactive window the application's focus widget is not the portal's, so those rows
    // check only the window's own focus widget.
    if (windowActive) {
        QCOMPARE(QApplication::focusWidget(), tap(tileIndex));
        // Straight back, not by way of another widget of the page.
        QVERIFY(!focusChanges.isEmpty());
        // The second argument of focusChanged is the widget that gains the focus; the first one is
        // the widget that loses it.
        QCOMPARE(focusChanges.first().at(1).value<QWidget *>(), tap(tileIndex));
    }
}

void TestNotices::eachOpeningIsAFreshNoticeWithItsOwnTexts()
{
    struct Expected
    {
        int tile;
        QStringView title;
        QStringView message;
    };
    // BROXEN twice in a row checks that the same notice can be opened again; ULMI and then BROXEN
    // check that no text is left over from the notice before.
    const Expected sequence[] = {
        {broxen, portalTiles[broxen].notice.title, portalTiles[broxen].notice.message},
        {broxen, portalTiles[broxen].notice.title, portalTiles[broxen].notice.message},
        {ulmi, portalTiles[ulmi].notice.title, portalTiles[ulmi].notice.message},
        {broxen, portalTiles[broxen].notice.title, portalTiles[broxen].notice.message},
    };
    QPointer<ModalDialog> previous;
    for (const Expected &e : sequence) {
        openByClick(e.tile);
        QVERIFY(dialog() != previous.data());
        QCOMPARE(dialogTitle(*card())->text(), e.title.toString());
        QCOMPARE(dialogMessage(*card())->text(), e.message.toString());
        QCOMPARE(okButton()->text(), QStringLiteral("OK"));
        previous = dialog();
        click(okButton()->mapTo(m_portal->window.get(), okButton()->rect().center()));
        QCOMPARE(m_portal->window->depth(), 1);
        // The closed dialog must be gone before the next round, so no two notices are alive
        // together.
        QTRY_VERIFY(previous.isNull());
    }
}

void TestNotices::screenReadersSeeAModalAlertNamedByItsTitle_data()
{
    addNoticeColumns();
    addNoticeRows();
}

void TestNotices::screenReadersSeeAModalAlertNamedByItsTitle()
{
    QFETCH(int, tileIndex);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, button);

    openByClick(tileIndex);
    // The card is queried and not the dialog around it, because the card is what carries the alert
    // role, the name and the description.
    QAccessibleInterface *dialogIface = QAccessible::queryAccessibleInterface(card());
    QVERIFY(dialogIface);
    QCOMPARE(dialogIface->role(), QAccessible::AlertMessage);
    QVERIFY(dialogIface->state().modal);
    QCOMPARE(dialogIface->text(QAccessible::Name), title);
    // The message is the alert's own text, not a child read after it again.
    QCOMPARE(dialogIface->text(QAccessible::Description), message);
    QAccessibleInterface *messageIface = QAccessible::queryAccessibleInterface(dialogMessage(*card()));
    QCOMPARE(dialogIface->indexOfChild(messageIface), -1);

    QAccessibleInterface *buttonIface = QAccessible::queryAccessibleInterface(okButton());
    QCOMPARE(buttonIface->role(), QAccessible::Button);
    QCOMPARE(buttonIface->text(QAccessible::Name), button);
    // Unlike the message, the button must be a child of the alert, so that a screen reader can
    // reach it there.
    QVERIFY(dialogIface->indexOfChild(buttonIface) >= 0);
}

// Real widgets, focus and accessibility need the full application object that this macro creates.
QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
