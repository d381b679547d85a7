// Every page at widths from nothing to very wide: laid out, painted, and
// still working once the window is brought back to a normal size.

#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/PortalTestKit.h"
#include "support/WidgetParts.h"
#include "ui/DialogCard.h"
#include "ui/ModalDialog.h"
#include "ui/PageStack.h"

#include <QScrollBar>
#include <QTest>

#include <optional>

using namespace koriv;

namespace {

constexpr int bodyHeight = 800;  // every tile in view
// The width at which the map page stops enlarging this map: in the 10000 row the map rectangle
// must still measure 960, in the 70 row it measures 70.
constexpr int lastMapWidth = 960;

enum class Screen { Home, Notice, MapList, MapPage };

// The smallest packaged map, lastMapWidth pixels wide.
int smallestMap()
{
    // Found by image path, so the row stays right if the catalogue is reordered. The path has to
    // be in the catalogue: with no match the result is the catalogue's size, one past its last
    // row.
    const auto it = std::find_if(mapCatalogue.begin(), mapCatalogue.end(), [](const KtvsCardData &card) {
        return card.imagePath == u"images/carteKTVS-LSV-KLMBA-QNS.png";
    });
    return int(it - mapCatalogue.begin());
}

} // namespace

// Lets a Screen travel through the test table, from addColumn to QFETCH.
Q_DECLARE_METATYPE(Screen)

class TestExtremeWidths : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, so each screen and width pair starts
    // from a new window on the home page.
    void init();
    void cleanup();

    void everyPageAtEveryWidth_data();
    void everyPageAtEveryWidth();

private:
    CustomScrollViewPage *grid() const { return homeGrid(m_window.get()); }
    void click(QWidget *widget, QPoint at) { clickAt(m_window.get(), widget->mapTo(m_window.get(), at)); }
    void clickTile(TileAction action) { koriv::clickTile(m_window.get(), action); }
    // The top bar comes on top of the body height, so every resize changes the width and leaves
    // the body at 800.
    int bodyWindowHeight() const { return bodyHeight + topBarHeight(m_window.get()); }
    void clickMapRow(int row);
    void open(Screen screen);
    void verifyLaidOut(Screen screen, int width);
    void verifyWorking(Screen screen);

    // Declared before m_window, so that members destroyed in reverse order take the window first.
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
};

void TestExtremeWidths::init()
{
    // emplace destroys the previous row's portal; cleanup has already let go of the window built
    // from it.
    m_window = createMainWindow(m_portal.emplace().build());
    QVERIFY(showWithBody(m_window.get(), QSize(1000, bodyHeight)));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestExtremeWidths::cleanup()
{
    m_window.reset();
}

void TestExtremeWidths::clickMapRow(int row)
{
    MapListView *list = qobject_cast<ListCartes *>(m_window->top())->findChild<MapListView *>();
    // visualRect is in viewport coordinates, so the click is mapped from the viewport, not from
    // the list. Nothing here scrolls to the row.
    click(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
}

// A failed QVERIFY returns from this function alone, so the caller has to ask currentTestFailed
// before going on.
void TestExtremeWidths::open(Screen screen)
{
    switch (screen) {
    case Screen::Home:
        break;
    case Screen::Notice:
        clickTile(TileAction::ShowNotice);
        QVERIFY(qobject_cast<ModalDialog *>(m_window->top()));
        break;
    case Screen::MapList:
        clickTile(TileAction::MapCatalogue);
        QVERIFY(qobject_cast<ListCartes *>(m_window->top()));
        break;
    case Screen::MapPage:
        clickTile(TileAction::MapCatalogue);
        clickMapRow(smallestMap());
        QVERIFY(qobject_cast<Carte *>(m_window->top()));
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<Carte *>(m_window->top())->findChild<MapView *>()->isLoading(), 20000);
        break;
    }
}

void TestExtremeWidths::verifyLaidOut(Screen screen, int width)
{
    QWidget *top = m_window->top();
    QCOMPARE(top->width(), m_window->width());
    switch (screen) {
    // The home grid is still there under the notice, so both screens share the tile checks and the
    // notice adds its card's.
    case Screen::Home:
    case Screen::Notice:
        // Narrow enough, the cells shrink to nothing: no tile, no logo to click.
        for (int i = 0; i < portalTileCount; ++i) {
            Tile *tile = gridTile(*grid(), i);
            if (width <= 70)
                QCOMPARE(tile->size(), QSize(0, 0));
            QVERIFY(tile->tapArea()->imageRect().width() <= qMax(0, tile->width()));
        }
        if (screen == Screen::Notice) {
            const QWidget *card = top->findChild<DialogCard *>();
            // The card keeps 48 pixels of the window free: at width 70 it may take 22, at 0 or 1
            // nothing. At 10000 the limit of 440 below decides.
            QVERIFY(card->width() <= qMax(0, m_window->width() - 48));
            QVERIFY(card->width() <= 440);
        }
        break;
    case Screen::MapList: {
        MapListView *list = static_cast<ListCartes *>(top)->findChild<MapListView *>();
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).width(), list->viewport()->width());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        break;
    }
    case Screen::MapPage: {
        MapView *view = static_cast<Carte *>(top)->findChild<MapView *>();
        QCOMPARE(view->width(), m_window->width());
        // At no width the map takes no room.
        if (view->width() > 0)
            QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 20000);
        // The map fills a narrow view and stops at its own width: 0 gives 0, 71 gives 71, 10000
        // gives 960.
        QCOMPARE(view->viewport().mapRect().toRect().width(), qMin(view->width(), lastMapWidth));
        break;
    }
    }
}

// Back at a normal size, the page does what it always does.
void TestExtremeWidths::verifyWorking(Screen screen)
{
    switch (screen) {
    case Screen::Home:
        QVERIFY(gridTile(*grid(), 0)->width() > 200);
        clickTile(TileAction::MapCatalogue);
        QVERIFY(qobject_cast<ListCartes *>(m_window->top()));
        break;
    case Screen::Notice:
        // Retried, since the card may not have its new width as soon as the resize has been
        // processed.
        QTRY_VERIFY(m_window->top()->findChild<DialogCard *>(QString(), Qt::FindDirectChildrenOnly)->width() > 200);
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
        QCOMPARE(m_window->depth(), 1);
        break;
    case Screen::MapList:
        clickMapRow(0);
        QVERIFY(qobject_cast<Carte *>(m_window->top()));
        break;
    case Screen::MapPage: {
        MapView *view = qobject_cast<Carte *>(m_window->top())->findChild<MapView *>();
        QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 20000);
        // The window is 1000 wide again, more than 960, so a map shrunk by the narrow row must be
        // back at full width.
        QCOMPARE(view->viewport().mapRect().toRect().width(), lastMapWidth);
        break;
    }
    }
}

void TestExtremeWidths::everyPageAtEveryWidth_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("width");

    const std::pair<const char *, Screen> screens[] = {
        {"home", Screen::Home},
        {"notice open", Screen::Notice},
        {"map list", Screen::MapList},
        {"map page", Screen::MapPage},
    };
    for (const auto &[name, screen] : screens) {
        // 70 and 71 lie on either side of the limit below which tiles must vanish; 10000 is far
        // beyond the card's and the map's largest widths.
        for (int width : {0, 1, 70, 71, 10000})
            QTest::addRow("%s at %d", name, width) << screen << width;
    }
}

void TestExtremeWidths::everyPageAtEveryWidth()
{
    QFETCH(Screen, screen);
    QFETCH(int, width);

    open(screen);
    if (QTest::currentTestFailed())
        return;
    // Taken once the screen is open and compared after the resize, which must neither close a page
    // nor open one.
    const int depth = m_window->depth();
    m_window->resize(width, bodyWindowHeight());
    // Delivers the posted layout events, so that the checks below measure the new layout.
    QCoreApplication::processEvents();
    // Fails if some minimum size keeps the window from getting as narrow as asked.
    QCOMPARE(m_window->width(), width);
    // Painted whole, as the window system would ask for it.
    const QPixmap shot = m_window->grab();
    QCOMPARE(shot.width(), m_window->width());
    verifyLaidOut(screen, width);
    // Without this, a failure in verifyLaidOut would not stop the row here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_window->depth(), depth);

    m_window->resize(1000, bodyWindowHeight());
    QCoreApplication::processEvents();
    verifyWorking(screen);
}

QTEST_MAIN(TestExtremeWidths)
#include "tst_extremewidths.moc"
