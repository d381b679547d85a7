/*
 * Drives a real portal window with clicks and key presses and checks what F11, Escape, F1 and ? do
 * on its different pages. Each data row starts from a new window made by init(); open() then
 * clicks its way to the page the row names and press() sends the keys. The outcome is read from
 * the page stack's top page and depth, the full-screen state, the map's viewport and the keys
 * card. The tests work through the shared m_portal, so the helpers are usable only between init()
 * and cleanup().
 */
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "maps/MapZoomControl.h"
#include "portal/PortalTiles.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "support/ScaledTextSize.h"
#include "support/WidgetParts.h"
#include "ui/DialogCard.h"
#include "ui/ModalDialog.h"
#include "ui/PageStack.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace koriv;

namespace {

// Starting points for open(). The home page is depth 1, the list 2 and a map 3; ZoomedMap is the
// same page as Map with its view changed, and Notice is a dialog over the home page.
enum class Screen { Home, Notice, List, Map, ZoomedMap };

} // namespace

Q_DECLARE_METATYPE(Screen)

// The window's own keys on the real window, each sent to the focused widget
// through the window's shortcuts, as the window system delivers it.
class TestWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fullScreenAndEscape_data();
    void fullScreenAndEscape();
    void keysCardOpensAndCloses_data();
    void keysCardOpensAndCloses();
    void keysCardFitsTheWindowAtAnyTextSize_data();
    void keysCardFitsTheWindowAtAnyTextSize();

private:
    PageStack *window() const { return m_portal->window.get(); }
    MapView *mapView() const;
    void open(Screen screen);
    void press(Qt::Key key);
    // The keys card, if it is the dialog on top.
    const DialogCard *keysCard() const;

    std::unique_ptr<PortalWindow> m_portal;
};

void TestWindowKeys::init()
{
    // QtTest calls init() before each data row, so full screen, zoom and open pages never carry
    // over from one row to the next.
    m_portal = std::make_unique<PortalWindow>();
    QVERIFY(m_portal->showWithBody(1000, 700));
    window()->activateWindow();
    // Shortcuts act in the active window and press() looks up the focused widget, so no key may be
    // sent before activation has arrived.
    QVERIFY(QTest::qWaitForWindowActive(window()));
}

void TestWindowKeys::cleanup()
{
    // Destroys the window here, because the assignment in init() would build the next one while
    // the old one still existed.
    m_portal.reset();
}

// Looks only at the page on top: null on the home page and the list, and also while a dialog
// covers a map.
MapView *TestWindowKeys::mapView() const
{
    auto *page = qobject_cast<Carte *>(window()->top());
    return page ? page->findChild<MapView *>() : nullptr;
}

void TestWindowKeys::open(Screen screen)
{
    switch (screen) {
    case Screen::Home:
        return;
    case Screen::Notice:
        clickTile(window(), TileAction::ShowNotice);
        QTRY_VERIFY(qobject_cast<ModalDialog *>(window()->top()));
        return;
    case Screen::List:
    case Screen::Map:
    case Screen::ZoomedMap: {
        clickTile(window(), TileAction::MapCatalogue);
        auto *list = qobject_cast<ListCartes *>(window()->top())->findChild<MapListView *>();
        QVERIFY(list);
        if (screen == Screen::List)
            return;
        // visualRect() is in the coordinates of the list's viewport, so the row's centre is mapped
        // to the window before the click.
        const QRect row = list->visualRect(list->model()->index(0, 0));
        clickAt(window(), list->viewport()->mapTo(window(), row.center()));
        QTRY_VERIFY(mapView());
        // The page can be on top before its map has a size; the zoom key waits for a non-empty map
        // rectangle.
        QTRY_VERIFY(!mapView()->viewport().mapRect().isEmpty());
        if (screen == Screen::ZoomedMap) {
            press(Qt::Key_1);
            // Confirms the starting point: if the key had not zoomed, the rows for a zoomed map
            // would test the default view.
            QVERIFY(!mapView()->viewport().isDefault());
        }
        return;
    }
    }
}

void TestWindowKeys::press(Qt::Key key)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
    QTest::keyClick(target, key);
}

const DialogCard *TestWindowKeys::keysCard() const
{
    auto *dialog = qobject_cast<ModalDialog *>(window()->top());
    auto *card = dialog ? dialog->findChild<DialogCard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // The notice is a ModalDialog too, so the type does not settle it; the card is recognised by
    // its accessible name, which has to match this text exactly.
    return card && card->accessibleName() == u"Raccourcis clavier" ? card : nullptr;
}

void TestWindowKeys::fullScreenAndEscape_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("depth");        // of the page stack after the keys
    QTest::addColumn<bool>("zoomed");      // the map, where there is one

    using K = QList<Qt::Key>;
    QTest::newRow("home: F11 enters") << Screen::Home << K{Qt::Key_F11} << true << 1 << false;
    QTest::newRow("home: F11 again leaves") << Screen::Home << K{Qt::Key_F11, Qt::Key_F11} << false << 1 << false;
    QTest::newRow("home: Escape leaves") << Screen::Home << K{Qt::Key_F11, Qt::Key_Escape} << false << 1 << false;
    QTest::newRow("home: Escape alone does nothing") << Screen::Home << K{Qt::Key_Escape} << false << 1 << false;
    QTest::newRow("list: Escape leaves") << Screen::List << K{Qt::Key_F11, Qt::Key_Escape} << false << 2 << false;
    QTest::newRow("map at the default view: Escape leaves")
        << Screen::Map << K{Qt::Key_F11, Qt::Key_Escape} << false << 3 << false;
    // Escape undoes one thing at a time. The first press resets the view and the window stays full
    // screen at depth 3; the next row's second press leaves full screen.
    QTest::newRow("zoomed map: Escape goes to the default view first")
        << Screen::ZoomedMap << K{Qt::Key_F11, Qt::Key_Escape} << true << 3 << false;
    QTest::newRow("zoomed map: a second Escape leaves")
        << Screen::ZoomedMap << K{Qt::Key_F11, Qt::Key_Escape, Qt::Key_Escape} << false << 3 << false;
    QTest::newRow("zoomed map: F11 keeps the zoom") << Screen::ZoomedMap << K{Qt::Key_F11} << true << 3 << true;
    // The dialog goes first: depth falls from 2 to 1 while full screen stays on.
    QTest::newRow("notice: Escape closes it first")
        << Screen::Notice << K{Qt::Key_F11, Qt::Key_Escape} << true << 1 << false;
    QTest::newRow("notice: a second Escape leaves")
        << Screen::Notice << K{Qt::Key_F11, Qt::Key_Escape, Qt::Key_Escape} << false << 1 << false;
}

void TestWindowKeys::fullScreenAndEscape()
{
    QFETCH(Screen, screen);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(bool, fullScreen);
    QFETCH(int, depth);
    QFETCH(bool, zoomed);

    open(screen);
    for (Qt::Key key : keys)
        press(key);
    QCOMPARE(window()->isFullScreen(), fullScreen);
    QCOMPARE(window()->depth(), depth);
    // Without a map on top there is no zoom to compare, and the row's last column goes unused.
    if (MapView *map = mapView())
        QCOMPARE(!map->viewport().isDefault(), zoomed);
}

void TestWindowKeys::keysCardOpensAndCloses_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("F1 on the home page") << Screen::Home << Qt::Key_F1;
    QTest::newRow("F1 on the list") << Screen::List << Qt::Key_F1;
    QTest::newRow("F1 on a map") << Screen::Map << Qt::Key_F1;
    QTest::newRow("? on a map") << Screen::Map << Qt::Key_Question;
    QTest::newRow("? on a zoomed map") << Screen::ZoomedMap << Qt::Key_Question;
}

void TestWindowKeys::keysCardOpensAndCloses()
{
    QFETCH(Screen, screen);
    QFETCH(Qt::Key, key);

    open(screen);
    const int depth = window()->depth();
    // Noted before the key is pressed, since mapView() returns null once the card is on top.
    const bool zoomed = mapView() && !mapView()->viewport().isDefault();
    press(key);
    QVERIFY(keysCard());
    QCOMPARE(window()->depth(), depth + 1);
    // It lists the window's keys and the map's.
    QStringList texts;
    for (const QLabel *label : keysCard()->findChildren<QLabel *>())
        texts << label->text();
    // Whole label texts are compared, so a label "F11" does not count as "F1".
    for (const QString &listed : {u"F1"_qs, u"F11"_qs, u"Échap"_qs, u"1"_qs, u"F"_qs, u"?"_qs})
        QVERIFY2(texts.contains(listed), qPrintable(listed));
    // Asked again while it shows, it is not opened twice.
    press(Qt::Key_F1);
    QCOMPARE(window()->depth(), depth + 1);

    press(Qt::Key_Escape);
    QVERIFY(!keysCard());
    QCOMPARE(window()->depth(), depth);
    QVERIFY(!window()->isFullScreen());
    // Escape closed the card only: the map is on top again with the zoom it had before.
    if (MapView *map = mapView())
        QCOMPARE(!map->viewport().isDefault(), zoomed);
}

void TestWindowKeys::keysCardFitsTheWindowAtAnyTextSize_data()
{
    QTest::addColumn<qreal>("textScale");
    QTest::addColumn<QSize>("body");
    QTest::newRow("text 100 %, 1000 x 700") << 1.0 << QSize(1000, 700);
    QTest::newRow("text 200 %, 1000 x 700") << 2.0 << QSize(1000, 700);
    QTest::newRow("text 200 %, 480 x 400") << 2.0 << QSize(480, 400);
}

// However large the text, the card stays inside the window, none of its
// lines is squeezed, and where they do not all fit, the arrows and the page
// keys scroll them while the focus stays on the button.
void TestWindowKeys::keysCardFitsTheWindowAtAnyTextSize()
{
    QFETCH(qreal, textScale);
    QFETCH(QSize, body);

    // A named object, so the scale holds until the test ends, and made before F1 so that it is in
    // force when the card is opened.
    const ScaledTextSize textSize(textScale);
    QVERIFY(m_portal->showWithBody(body.width(), body.height()));
    press(Qt::Key_F1);
    const DialogCard *card = keysCard();
    QVERIFY(card);
    // Lets pending layout work run before positions and heights are measured.
    QCoreApplication::processEvents();
    QVERIFY2(window()->rect().contains(QRect(card->mapTo(window(), QPoint()), card->size())),
             "the card reaches out of the window");
    const QList<QLabel *> labels = card->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        // heightForWidth() gives the height the text needs when wrapped at the label's present
        // width; less than that would cut lines off.
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("\"%1\" is squeezed: %2 px high, needs %3")
                                .arg(label->text()).arg(label->height()).arg(label->heightForWidth(label->width()))));
    }
    const QLabel *last = labels.last();
    // visibleRegion() leaves out what parent widgets clip, so its bounds match the label's size
    // only when no edge is scrolled out of view.
    auto lastShown = [&] { return last->visibleRegion().boundingRect().size() == last->size(); };
    QWidget *focus = QApplication::focusWidget();
    // When everything fits, no key is sent. The limit of 40 presses turns a card that does not
    // scroll into a failure instead of an endless loop.
    for (int i = 0; i < 40 && !lastShown(); ++i)
        press(Qt::Key_PageDown);
    QVERIFY2(lastShown(), "the last line cannot be scrolled to");
    QCOMPARE(QApplication::focusWidget(), focus);
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
