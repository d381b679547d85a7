/*
 * Drives the list of maps inside a real main window. Before each test a new window is built with
 * the home page at depth 1 and the list opened over it at depth 2, so a row that opens its map
 * brings the stack to depth 3. Input goes in as simulated clicks, keys and wheel events. Results
 * are read back from the stack's depth, the top page's title, sampled pixels and the image path
 * that the map view logs when it paints.
 */
#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapRowDelegate.h"
#include "maps/MapView.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/MapsDebugLog.h"
#include "support/PortalTestKit.h"
#include "support/ScriptedTileSource.h"
#include "support/WidgetParts.h"
#include "ui/Page.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace koriv;
using namespace Qt::StringLiterals;

namespace {

constexpr int lastRow = mapCount - 1;

// The row of the whole country's map, the one whose image is named apart.
int valmorinRow()
{
    const auto it = std::find_if(mapCatalogue.begin(), mapCatalogue.end(), [](const KtvsCardData &card) {
        return card.title == u"Carte du Valmorin";
    });
    return int(it - mapCatalogue.begin());
}

enum class Spot { Title, AlbumGlyph, MoreGlyph, RightEdge };

} // namespace

// Lets a QVariant carry a Spot, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Spot)

class TestListCartes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so no row
    // sees the scroll position or focus left by another.
    void init();
    void cleanup();

    void listsEveryMapInCatalogueOrder();
    void screenReadersSeeRowsNamedByTitle();
    void clickAnywhereOnARowOpensItsMap_data();
    void clickAnywhereOnARowOpensItsMap();
    void otherButtonsOpenNothing_data();
    void otherButtonsOpenNothing();
    void keyboardOpensTheCurrentRow_data();
    void keyboardOpensTheCurrentRow();
    void focusRingShowsOnlyWhileTheKeyboardIsUsed();
    void backFromAMapShowsTheRingIfTheMapWasOpenedFromTheKeyboard_data();
    void backFromAMapShowsTheRingIfTheMapWasOpenedFromTheKeyboard();
    void scrollsVerticallyOnly_data();
    void scrollsVerticallyOnly();
    void backFromAMapShowsTheListAsItWasLeft();
    void backFromTheListReturnsHomeAndTheListReopensAtTheTop();
    void aCoveredListNoLongerAsksAhead();

private:
    void showWithBody(int width, int height);
    void openList();
    void clickRow(int row, Spot spot, Qt::MouseButton button = Qt::LeftButton);
    void clickBack() { QVERIFY(koriv::clickBack(m_window.get())); }
    bool ringAt(int row) const;
    // Looks at entry 1 instead of the top, so the list is found even while a map covers it. The
    // cast is unchecked: call this only while a ListCartes sits at that place in the stack.
    MapListView *list() const { return static_cast<ListCartes *>(m_window->entryAt(1))->findChild<MapListView *>(); }
    // Null while the page on top is not a Carte, for example when a click opened nothing.
    Carte *openedMap() const { return qobject_cast<Carte *>(m_window->top()); }
    // Whether the page on top shows the catalogue's entry `row`: its title in
    // the bar and, in the view, its image.
    bool showsEntry(int row) const;

    std::optional<MapsDebugLog> m_log;  // what the map views paint
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    // Declared last, so it is destroyed first, before the portal and the log.
    std::unique_ptr<PageStack> m_window;
};

void TestListCartes::init()
{
    // The log starts before the window exists and ends after it, so no paint of this window falls
    // outside it.
    m_log.emplace();
    // emplace() destroys the previous test's portal first. That works because cleanup has already
    // dropped the window that depended on it.
    m_window = createMainWindow(m_portal.emplace().build());
    // At 800 px high every row fits without scrolling, which clickRow relies on for rows down to
    // the last.
    showWithBody(1000, 800);
    openList();
}

void TestListCartes::cleanup()
{
    m_window.reset();
    m_log.reset();
}

// Returns false instead of failing, so that QTRY_VERIFY can poll it until the map's image is
// there; each poll that finds the right title paints the view again.
bool TestListCartes::showsEntry(int row) const
{
    Carte *carte = openedMap();
    MapView *view = carte ? carte->findChild<MapView *>() : nullptr;
    if (!view || pageTitle(*carte->topBar())->text() != mapCatalogue[row].title)
        return false;
    view->grab();  // a paint now, which names the map it draws
    const QList<MapsDebugLog::Paint> paints = m_log->paints();
    // The newest paint alone counts, since earlier ones say nothing about what the view shows now.
    return !paints.isEmpty() && paints.last().map == mapCatalogue[row].imagePath;
}

// A QVERIFY that fails in a helper leaves the helper, not its caller. When that happens during
// init, Qt Test skips the test function itself.
void TestListCartes::showWithBody(int width, int height)
{
    QVERIFY(koriv::showWithBody(m_window.get(), QSize(width, height)));
}

void TestListCartes::openList()
{
    clickTile(m_window.get(), TileAction::MapCatalogue);
    QCOMPARE(m_window->depth(), 2);
    QVERIFY(qobject_cast<ListCartes *>(m_window->top()));
}

void TestListCartes::clickRow(int row, Spot spot, Qt::MouseButton button)
{
    const QRect rect = list()->visualRect(list()->model()->index(row, 0));
    // A row that is partly scrolled away would have its click land outside the viewport or on a
    // neighbour, so a caller must first bring the row wholly into view.
    QVERIFY(list()->viewport()->rect().contains(rect));
    QPoint at;
    switch (spot) {
    case Spot::Title:
        // The delegate's own rectangles give the target, so the click follows the layout if the
        // glyphs move.
        at = MapRowDelegate::titleRect(rect).center();
        break;
    case Spot::AlbumGlyph:
        at = MapRowDelegate::albumRect(rect).center();
        break;
    case Spot::MoreGlyph:
        at = MapRowDelegate::moreRect(rect).center();
        break;
    case Spot::RightEdge:
        // QRect::right() is the last column inside the rectangle. For a row from x 0 with a width
        // of 1000 it is 999, and the click lands at 998.
        at = {rect.right() - 1, rect.center().y()};
        break;
    }
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // around it.
    QTest::mouseClick(list()->viewport(), button, {}, at);
}

void TestListCartes::listsEveryMapInCatalogueOrder()
{
    QAbstractItemModel *model = list()->model();
    QCOMPARE(model->rowCount(), mapCount);
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(model->index(row, 0).data().toString(), mapCatalogue[row].title.toString());

    TopBar *bar = static_cast<Page *>(m_window->top())->topBar();
    QCOMPARE(pageTitle(*bar)->text(), QStringLiteral("Liste des cartes"));
    QVERIFY(pageTitle(*bar)->alignment() & Qt::AlignLeft);
    QVERIFY(backButton(*bar));
    // Together with the left alignment this puts the title's label wholly to the right of the back
    // button.
    QVERIFY(pageTitle(*bar)->geometry().left() > backButton(*bar)->geometry().right());
}

void TestListCartes::screenReadersSeeRowsNamedByTitle()
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list());
    QVERIFY(a);
    // One accessible child per map means that nothing else, such as a header, is counted among the
    // rows.
    QCOMPARE(a->childCount(), mapCount);
    for (int row = 0; row < mapCount; ++row)
        QCOMPARE(a->child(row)->text(QAccessible::Name), mapCatalogue[row].title.toString());
}

void TestListCartes::clickAnywhereOnARowOpensItsMap_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Spot>("spot");
    for (int row = 0; row < mapCount; ++row)
        QTest::addRow("%s", mapCatalogue[row].title.toUtf8().constData()) << row << Spot::Title;
    QTest::newRow("three dots, first row") << 0 << Spot::MoreGlyph;
    QTest::newRow("three dots, Valmorin") << valmorinRow() << Spot::MoreGlyph;
    QTest::newRow("three dots, last row") << lastRow << Spot::MoreGlyph;
    // Rows 4 and 7 need a catalogue of at least eight maps.
    QTest::newRow("album glyph") << 4 << Spot::AlbumGlyph;
    QTest::newRow("right edge beyond the dots") << 7 << Spot::RightEdge;
}

void TestListCartes::clickAnywhereOnARowOpensItsMap()
{
    QFETCH(int, row);
    QFETCH(Spot, spot);

    // Read before the click, so that the page's title is later compared with what the list itself
    // displayed, not just with the catalogue.
    const QString rowText = list()->model()->index(row, 0).data().toString();
    clickRow(row, spot);
    QCOMPARE(m_window->depth(), 3);
    Carte *carte = openedMap();
    QVERIFY(carte);
    QTRY_VERIFY(showsEntry(row));
    QCOMPARE(pageTitle(*carte->topBar())->text(), rowText);
    QVERIFY(!(pageTitle(*carte->topBar())->alignment() & Qt::AlignHCenter));
    QVERIFY(backButton(*carte->topBar()));
    // The three dots are part of the row: they open the map as the title does, and no menu pops
    // up.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    if (row == valmorinRow()) {
        QCOMPARE(pageTitle(*carte->topBar())->text(), QStringLiteral("Carte du Valmorin"));
        QCOMPARE(m_log->paints().last().map, u"images/carteKTVS-REVUA3.png");
    }
}

void TestListCartes::otherButtonsOpenNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Spot>("spot");
    QTest::newRow("right button on the title") << Qt::RightButton << Spot::Title;
    QTest::newRow("right button on the dots") << Qt::RightButton << Spot::MoreGlyph;
    QTest::newRow("middle button") << Qt::MiddleButton << Spot::Title;
}

void TestListCartes::otherButtonsOpenNothing()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Spot, spot);
    clickRow(2, spot, button);
    QCOMPARE(m_window->depth(), 2);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Looks for menus that exist but are hidden too; the line before sees just a popup that is
    // open.
    QVERIFY(m_window->findChildren<QMenu *>().isEmpty());
}

void TestListCartes::keyboardOpensTheCurrentRow_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<Qt::Key>("key");
    // The first row is current when the list opens, so the number of Down presses equals the row
    // reached, and zero presses open row 0.
    for (int row = 0; row < mapCount; ++row)
        QTest::addRow("%s", mapCatalogue[row].title.toUtf8().constData()) << row << Qt::Key_Return;
    QTest::newRow("keypad enter") << 3 << Qt::Key_Enter;
    // The extra presses must not wrap round or leave the list. With ten maps, 12 presses would end
    // on row 9, which is what qMin(12, 9) expects.
    QTest::newRow("down past the end stays on the last") << lastRow + 3 << Qt::Key_Return;
}

void TestListCartes::keyboardOpensTheCurrentRow()
{
    QFETCH(int, downs);
    QFETCH(Qt::Key, key);

    m_window->activateWindow();
    // A widget gets the application's focus only in an active window, so focusWidget() means
    // nothing before this.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(QApplication::focusWidget(), list());
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(m_window->depth(), 3);
    QTRY_VERIFY(showsEntry(qMin(downs, lastRow)));
}

// Samples one pixel, 2 px in from the row's left edge at half its height. Each colour channel may
// differ by up to 7, so a ring with red 100 is accepted from 93 to 107.
bool TestListCartes::ringAt(int row) const
{
    const QRect rect = list()->visualRect(list()->model()->index(row, 0));
    const QColor edge = list()->viewport()->grab().toImage().pixelColor(rect.left() + 2, rect.center().y());
    return qAbs(edge.red() - theme::focusRing.red()) < 8 && qAbs(edge.green() - theme::focusRing.green()) < 8
        && qAbs(edge.blue() - theme::focusRing.blue()) < 8;
}

void TestListCartes::focusRingShowsOnlyWhileTheKeyboardIsUsed()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Opened with the mouse: the first row is current but not marked.
    QCOMPARE(QApplication::focusWidget(), list());
    QVERIFY(!ringAt(0));
    QTest::keyClick(list(), Qt::Key_Down);
    QVERIFY(ringAt(1));
    QVERIFY(!ringAt(0));
    // A press with the mouse hides it again.
    QTest::mousePress(list()->viewport(), Qt::RightButton, {}, list()->visualRect(list()->model()->index(3, 0)).center());
    // The right button opens nothing, so the list stays on top and both rows can be sampled
    // afterwards.
    QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, list()->visualRect(list()->model()->index(3, 0)).center());
    QVERIFY(!ringAt(1) && !ringAt(3));
}

void TestListCartes::backFromAMapShowsTheRingIfTheMapWasOpenedFromTheKeyboard_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("opened with Return") << true;
    QTest::newRow("opened by a click") << false;
}

void TestListCartes::backFromAMapShowsTheRingIfTheMapWasOpenedFromTheKeyboard()
{
    QFETCH(bool, byKeyboard);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    if (byKeyboard) {
        // Sent to the window, not to the list, so that Qt finds the focused widget itself as it
        // does for real keys. One Down leads from row 0 to row 1, the row clicked in the other
        // branch.
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Down);
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Return);
    } else {
        clickRow(1, Spot::Title);
    }
    QCOMPARE(m_window->depth(), 3);
    QTRY_VERIFY(showsEntry(1));
    // Back by a click in both cases: how the map was opened decides.
    QToolButton *back = backButton(*openedMap()->topBar());
    // The event goes to the window, so the button's centre is first turned into window
    // coordinates.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, back->mapTo(m_window.get(), back->rect().center()));
    QCOMPARE(m_window->depth(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), list());
    QCOMPARE(list()->currentIndex().row(), 1);
    QCOMPARE(ringAt(1), byKeyboard);
}

void TestListCartes::scrollsVerticallyOnly_data()
{
    QTest::addColumn<QSize>("body");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("tall enough for every row") << QSize(1000, 800) << false;
    QTest::newRow("too short") << QSize(1000, 300) << true;
    // Titles that do not fit must not bring horizontal scrolling: the rows keep the viewport's
    // width, however narrow.
    QTest::newRow("narrower than a title") << QSize(140, 300) << true;
}

void TestListCartes::scrollsVerticallyOnly()
{
    QFETCH(QSize, body);
    QFETCH(bool, scrolls);

    showWithBody(body.width(), body.height());
    QTRY_COMPARE(list()->size(), body);
    QCOMPARE(list()->verticalScrollBar()->maximum() > 0, scrolls);
    QCOMPARE(list()->horizontalScrollBar()->maximum(), 0);
    const QRect row = list()->visualRect(list()->model()->index(0, 0));
    // Compared with the viewport and not the list, because a vertical scroll bar may take some of
    // the list's width.
    QCOMPARE(row.width(), list()->viewport()->width());

    // One wheel notch sideways, then one downwards; 120 is a notch, and a negative y scrolls down.
    // The sideways one must move nothing at all, the other one moves the list only if it has rows
    // to hide.
    for (QPoint delta : {QPoint(-120, 0), QPoint(0, -120)}) {
        QWheelEvent wheel(QPointF(20, 20), list()->viewport()->mapToGlobal(QPointF(20, 20)), {}, delta,
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list()->viewport(), &wheel);
    }
    QCOMPARE(list()->horizontalScrollBar()->value(), 0);
    QCOMPARE(list()->verticalScrollBar()->value() > 0, scrolls);
}

void TestListCartes::backFromAMapShowsTheListAsItWasLeft()
{
    showWithBody(1000, 300);
    QWheelEvent wheel(QPointF(20, 20), list()->viewport()->mapToGlobal(QPointF(20, 20)), {}, {0, -120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list()->viewport(), &wheel);
    const int scrolled = list()->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    const int row = list()->indexAt(QPoint(20, 150)).row();
    // The notch must have moved the list far enough that y 150 is not on the first row, or coming
    // back to the top could pass for coming back to the same place.
    QVERIFY(row > 0);
    clickRow(row, Spot::Title);
    QTRY_VERIFY(showsEntry(row));
    clickBack();
    QCOMPARE(m_window->depth(), 2);
    QVERIFY(list()->isVisible());
    QCOMPARE(list()->verticalScrollBar()->value(), scrolled);
    QCOMPARE(list()->indexAt(QPoint(20, 150)).row(), row);
}

void TestListCartes::backFromTheListReturnsHomeAndTheListReopensAtTheTop()
{
    showWithBody(1000, 300);
    // Leaves the list at its very end, so a list that kept its position would be noticed on
    // reopening.
    list()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QVERIFY(list()->verticalScrollBar()->value() > 0);

    clickBack();
    QCOMPARE(m_window->depth(), 1);
    QVERIFY(m_window->top()->findChild<CustomScrollViewPage *>()->isVisible());

    openList();
    QCOMPARE(list()->verticalScrollBar()->value(), 0);
    QCOMPARE(list()->indexAt(QPoint(20, 5)).row(), 0);
}

void TestListCartes::aCoveredListNoLongerAsksAhead()
{
    // A list over tiles that arrive only when the test says.
    ScriptedTileSource tiles;
    for (const KtvsCardData &card : mapCatalogue)
        tiles.addSolidMap(card.imagePath.toString(), {3000, 2000});
    // A second list goes on top of the one init opened. list() still finds the first at entry 1,
    // hence the separate pointer `rows`.
    m_window->push(new ListCartes(tiles));
    auto *rows = static_cast<ListCartes *>(m_window->top())->findChild<MapListView *>();
    const auto rowCentre = [rows](int row) { return rows->visualRect(rows->model()->index(row, 0)).center(); };

    // Resting on the first row asks ahead for its map; then the second row is clicked.
    QTest::mouseMove(rows->viewport(), rowCentre(0));
    QTRY_VERIFY(!tiles.pending().isEmpty());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QVERIFY(openedMap());
    const QString opened = mapCatalogue[1].imagePath.toString();
    // The check for an empty list is needed because std::all_of holds for no elements; requests
    // that were merely dropped would otherwise pass.
    const auto onlyTheOpenedMapPending = [&] {
        const QList<TileKey> pending = tiles.pending();
        return !pending.isEmpty() && std::all_of(pending.cbegin(), pending.cend(), [&](const TileKey &key) {
            return key.map == opened;
        });
    };
    QTRY_VERIFY(onlyTheOpenedMapPending());

    // Both pages go while their tile source still lives.
    clickBack();
    clickBack();
    // Carries out deletions still waiting in the event queue now, as `tiles` is destroyed at the
    // end of this function and the pages refer to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestListCartes)
#include "tst_listcartes.moc"
