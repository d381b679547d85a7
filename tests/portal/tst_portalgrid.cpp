/*
 * Drives the home page's tile grid in a shown window and checks its layout, scrolling, logos,
 * click areas, keyboard use, accessibility and title. Each data row gets its own PortalWindow from
 * init() and loses it in cleanup(), so recorded calls and scroll position never carry over. Clicks
 * and keys go in through the tiles, and their effect is read back from the scripted launcher
 * inside that window. An address tile asks CanLaunch during the click itself and Launch follows
 * later, so tests count the first at once and wait for the second. Expected positions are worked
 * out from the length of the tile table, not fixed as numbers.
 */
#include "app/KorivPortal.h"
#include "portal/PortalTiles.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "support/UncaughtLog.h"
#include "support/WidgetParts.h"
#include "ui/Assets.h"
#include "ui/Page.h"
#include "ui/PageStack.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <cmath>

using namespace koriv;
using Call = ScriptedUrlLauncher::Call;

namespace {

// Found by its action, so reordering the table does not break the tests. It is filled in before
// main() runs, so the table must be usable by then.
const int messagerie = tileIndexOf(TileAction::OpenAddress);  // an address tile

// At a body width of 1000: the cell side, and the whole grid's height (the
// outer margins, the rows of tiles and the gaps between them; 757.5 for three
// rows, rounded up).
constexpr qreal cellAt1000 = (1000 - 70) / 4.0;
// The 70 in the cell side is two margins of 20 and three gaps of 10, which leaves 232.5 for each
// of four cells. Three rows then take 40 + 697.5 + 20 = 757.5, and the content is 758 high.
int gridHeightAt1000()
{
    // Rounds up, so a row that is only partly filled counts in full: 8 tiles give 2 rows, 9 give
    // 3.
    const int rows = (portalTileCount + 3) / 4;
    return int(std::ceil(40 + rows * cellAt1000 + (rows - 1) * 10));
}

// Places on both sides of each border of the tap area, turned into points by spotIn(). Those in
// the label, the margin and the gap must not act; the others must.
enum class Spot { LabelText, LabelStripEdge, JustBelowLabel, EmptyInnerCorner, Logo, InnerMargin, GapRight };

} // namespace

Q_DECLARE_METATYPE(Spot)

class TestPortalGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tilesFillRowsOfFourInTableOrder();
    void scrollsOnlyWhenTheContentIsTaller_data();
    void scrollsOnlyWhenTheContentIsTaller();
    void logosAreScaledDownButNeverEnlarged_data();
    void logosAreScaledDownButNeverEnlarged();
    void narrowBodyGivesEmptyCellsAndNothingFails();

    void clickRunsTheActionOnlyInTheTapArea_data();
    void clickRunsTheActionOnlyInTheTapArea();
    void everyClickActsAgain();
    void eachAddressTileHandsOverItsAddressUnchanged_data();
    void eachAddressTileHandsOverItsAddressUnchanged();
    void refusedAddressIsReportedAndTheWindowStaysAsItWas();

    void tabVisitsTilesInTableOrder();
    void spaceAndEnterActivateTheFocusedTile_data();
    void spaceAndEnterActivateTheFocusedTile();
    void keyboardScrollingReachesTheGridFromAFocusedTile();

    void screenReadersSeeNamedButtons();
    void missingLogoLeavesAWorkingTileWithoutImage();

    void rootDeclaresTitleAndOneLocale();
    void homeTitleStaysCentredWithoutBackControl_data();
    void homeTitleStaysCentredWithoutBackControl();

private:
    Tile *tile(int index) const { return gridTile(*m_portal->grid, index); }
    QPoint spotIn(Tile *tile, Spot spot) const;
    int callsFor(Call::Op op) const;

    // Also holds the launcher whose list of calls grows through a test, so counts are totals since
    // init().
    std::unique_ptr<PortalWindow> m_portal;
};

// Shows the window at a width of 1000, the one the expected geometry assumes. It does not activate
// the window; tests that rely on keyboard focus do that themselves.
void TestPortalGrid::init()
{
    m_portal = std::make_unique<PortalWindow>();
    QVERIFY(m_portal->grid);
    QVERIFY(m_portal->showWithBody(1000, 800));
}

void TestPortalGrid::cleanup()
{
    m_portal.reset();
}

// Counts one kind of call, so a check on CanLaunch is not upset by a Launch that has or has not
// arrived yet.
int TestPortalGrid::callsFor(Call::Op op) const
{
    int n = 0;
    for (const Call &call : m_portal->launcher.calls())
        n += call.op == op;
    return n;
}

// Gives the point in the tile's own coordinates, which the caller maps to the window. It is worked
// out from the live geometry, so it follows the tile's size.
QPoint TestPortalGrid::spotIn(Tile *t, Spot spot) const
{
    const QRect inner = t->tapArea()->geometry();
    const QRect label = tileLabel(*t)->geometry();
    switch (spot) {
    case Spot::LabelText:
        return label.center();
    case Spot::LabelStripEdge:
        return {inner.left() + 2, label.bottom() - 1};
    // bottom() is the label's last row, so this is the second row beneath it and already in the
    // tap area.
    case Spot::JustBelowLabel:
        return {label.center().x(), label.bottom() + 2};
    case Spot::EmptyInnerCorner:
        return {inner.left() + 2, inner.bottom() - 2};
    case Spot::Logo:
        // imageRect() is relative to the tap area, so it is shifted by the area's corner: with the
        // area at (10, 40), an image centre of (90, 60) becomes (100, 100) in the tile.
        return t->tapArea()->imageRect().translated(inner.topLeft()).center();
    case Spot::InnerMargin:
        return {3, t->height() / 2};
    // The gap is 10 wide, so 4 past the tile's width stays short of the next tile.
    case Spot::GapRight:
        return {t->width() + 4, t->height() / 2};  // lands in the gap, outside the tile
    }
    // Reached only by a value outside the enum, as every Spot returns above.
    return {};
}

void TestPortalGrid::tilesFillRowsOfFourInTableOrder()
{
    const qreal cell = cellAt1000;
    const int rows = (portalTileCount + 3) / 4;
    // Tile 5 is in column 1 of row 1, so it is expected at 20 + 242.5 = 262.5 both ways. Widgets
    // sit on whole pixels while cells are 232.5 wide, hence the tolerance of 1.
    for (int i = 0; i < portalTileCount; ++i) {
        const QRect g = tile(i)->geometry();
        const QPointF expected(20 + (i % 4) * (cell + 10), 20 + (i / 4) * (cell + 10));
        QVERIFY2(qAbs(g.x() - expected.x()) <= 1 && qAbs(g.y() - expected.y()) <= 1, qPrintable(QString::number(i)));
        QVERIFY(qAbs(g.width() - cell) <= 1 && qAbs(g.height() - cell) <= 1);
        QCOMPARE(tileLabel(*tile(i))->text(), portalTiles[i].label.toString());
    }
    // The cells after the last tile are empty: the grid's own background shows there.
    for (int i = portalTileCount; i < rows * 4; ++i) {
        const QPoint centre(int(20 + (i % 4) * (cell + 10) + cell / 2), int(20 + (i / 4) * (cell + 10) + cell / 2));
        QCOMPARE(m_portal->grid->widget()->childAt(centre), nullptr);
    }
    // The height has no tolerance, because the scrolling rows below turn on a single pixel.
    QCOMPARE(m_portal->grid->widget()->height(), gridHeightAt1000());
}

void TestPortalGrid::scrollsOnlyWhenTheContentIsTaller_data()
{
    QTest::addColumn<int>("bodyHeight");
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("shorter than the content") << 500 << true;
    // This row and the next stand on either side of the limit: with three rows of tiles, a body of
    // 757 scrolls and one of 758 does not.
    QTest::newRow("one pixel short") << gridHeightAt1000() - 1 << true;
    QTest::newRow("just tall enough") << gridHeightAt1000() << false;
    QTest::newRow("taller") << 900 << false;
}

void TestPortalGrid::scrollsOnlyWhenTheContentIsTaller()
{
    QFETCH(int, bodyHeight);
    QFETCH(bool, scrolls);

    // Replaces the height of 800 set by init(); the width stays at 1000, so the cells keep their
    // size.
    QVERIFY(m_portal->showWithBody(1000, bodyHeight));
    QCOMPARE(m_portal->grid->verticalScrollBar()->maximum() > 0, scrolls);
    QCOMPARE(overlayScrollBar(m_portal->grid)->isVisible(), scrolls);
    // The scroll bar never takes width from the cells, and never covers a tile.
    QVERIFY(qAbs(tile(3)->width() - 232.5) <= 1);
    // Tile 3 ends the first row at 20 + 3 * 242.5 + 232.5 = 980, so the bar has to fit in the 20
    // pixels of margin that remain.
    if (scrolls)
        QVERIFY(overlayScrollBar(m_portal->grid)->geometry().left() > tile(3)->geometry().right());

    // A wheel turn moves the grid only when it scrolls.
    QWheelEvent wheel(QPointF(500, 100), m_portal->grid->mapToGlobal(QPointF(500, 100)), {}, {0, -120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // A delta of -120 is one notch downwards. It goes to the viewport, where a scroll area
    // receives its wheel events.
    QApplication::sendEvent(m_portal->grid->viewport(), &wheel);
    QCOMPARE(m_portal->grid->verticalScrollBar()->value() > 0, scrolls);
}

void TestPortalGrid::logosAreScaledDownButNeverEnlarged_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("natural");

    QTest::newRow("wide: natural size") << 1600 << true;
    QTest::newRow("default: natural size") << 1000 << true;
    // Cells are (500 - 70) / 4 = 107.5 wide here, and the tap area lies within that.
    QTest::newRow("narrow: scaled down") << 500 << false;
}

void TestPortalGrid::logosAreScaledDownButNeverEnlarged()
{
    QFETCH(int, width);
    QFETCH(bool, natural);

    QVERIFY(m_portal->showWithBody(width, 700));
    // Read from the first tile's logo and applied to every tile, so the logos must all share one
    // size; the natural rows fail if one differs.
    const QSize naturalSize = loadAssetPixmap(portalTiles[0].logoPath).deviceIndependentSize().toSize();
    for (int i = 0; i < portalTileCount; ++i) {
        const QRect shown = tile(i)->tapArea()->imageRect();
        if (natural) {
            QCOMPARE(shown.size(), naturalSize);
        } else {
            QVERIFY(shown.width() < naturalSize.width());
            QVERIFY(shown.width() <= tile(i)->tapArea()->geometry().width());
            QVERIFY(shown.height() <= tile(i)->tapArea()->geometry().height());
            // Compares proportions by cross multiplication, allowing the height to be one pixel
            // off. For a natural size of 200 by 100, 90 by 45 gives 0 and 90 by 44 gives 200,
            // which both pass, while 90 by 43 gives 400 and fails.
            QVERIFY(qAbs(shown.width() * naturalSize.height() - shown.height() * naturalSize.width()) <= naturalSize.width());
        }
        // Centred in the inner area.
        QVERIFY(qAbs(shown.center().x() - tile(i)->tapArea()->rect().center().x()) <= 1);
    }
}

void TestPortalGrid::narrowBodyGivesEmptyCellsAndNothingFails()
{
    // At 70 the margins and gaps use up the whole width and the cells come to exactly 0. Below
    // that the formula turns negative, and the size must still be 0.
    for (int width : {70, 30, 1, 0}) {
        m_portal->window->resize(width, 400);
        // Lets the resize reach the grid's layout before the tiles are measured.
        QCoreApplication::processEvents();
        for (int i = 0; i < portalTileCount; ++i)
            QCOMPARE(tile(i)->size(), QSize(0, 0));
    }
    // Growing again brings the tiles back.
    QVERIFY(m_portal->showWithBody(1000, 800));
    // Makes sure that the zero sizes were not kept; a cell is 232.5 wide again at this width.
    QVERIFY(tile(0)->width() > 200);
}

void TestPortalGrid::clickRunsTheActionOnlyInTheTapArea_data()
{
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("expectedCalls");

    QTest::newRow("label text: nothing") << Spot::LabelText << Qt::LeftButton << 0;
    QTest::newRow("label strip beside the text: nothing") << Spot::LabelStripEdge << Qt::LeftButton << 0;
    QTest::newRow("just below the label: acts") << Spot::JustBelowLabel << Qt::LeftButton << 1;
    QTest::newRow("inner area without logo: acts") << Spot::EmptyInnerCorner << Qt::LeftButton << 1;
    QTest::newRow("logo: acts") << Spot::Logo << Qt::LeftButton << 1;
    QTest::newRow("inner margin: nothing") << Spot::InnerMargin << Qt::LeftButton << 0;
    QTest::newRow("gap between tiles: nothing") << Spot::GapRight << Qt::LeftButton << 0;
    QTest::newRow("right button: nothing") << Spot::Logo << Qt::RightButton << 0;
    QTest::newRow("middle button: nothing") << Spot::Logo << Qt::MiddleButton << 0;
}

void TestPortalGrid::clickRunsTheActionOnlyInTheTapArea()
{
    QFETCH(Spot, spot);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, expectedCalls);

    Tile *t = tile(messagerie);
    const QPoint inWindow = t->mapTo(m_portal->window.get(), spotIn(t, spot));
    // QTest hands the click straight to the widget it is given, so the widget really under the
    // point has to be looked up. Always passing the tap area would make clicks on the label or the
    // gap act.
    QWidget *under = m_portal->window->childAt(inWindow);
    if (!under)
        under = m_portal->window.get();
    QTest::mouseClick(under, button, {}, under->mapFrom(m_portal->window.get(), inWindow));
    // One call and not two for a spot that acts, because the count is read right after the click,
    // when only CanLaunch has been made.
    QCOMPARE(m_portal->launcher.calls().size(), expectedCalls);
    if (expectedCalls)
        QCOMPARE(m_portal->launcher.calls().first().address, portalTiles[messagerie].address.toString());
}

void TestPortalGrid::everyClickActsAgain()
{
    TapArea *tap = tile(messagerie)->tapArea();
    const QPoint logo = tap->imageRect().center();
    QTest::mouseClick(tap, Qt::LeftButton, {}, logo);
    // Follows the first click after 1 ms, with no wait for its launch, so a tile that ignored
    // clicks while busy would fail here.
    QTest::mouseClick(tap, Qt::LeftButton, {}, logo, 1);
    QCOMPARE(callsFor(Call::CanLaunch), 2);
    // A double click, as the window system delivers it, is two clicks as well.
    QTest::mouseDClick(m_portal->window->windowHandle(), Qt::LeftButton, {}, tap->mapTo(m_portal->window.get(), logo));
    QCOMPARE(callsFor(Call::CanLaunch), 4);
    // The launches come after their answers, so they are waited for; the total shows that none of
    // the four was dropped.
    QTRY_COMPARE(callsFor(Call::Launch), 4);
}

void TestPortalGrid::eachAddressTileHandsOverItsAddressUnchanged_data()
{
    QTest::addColumn<int>("index");
    // One row for each address tile in the table, so a newly added one is tested without a change
    // here.
    for (size_t i = 0; i < portalTiles.size(); ++i) {
        if (portalTiles[i].action == TileAction::OpenAddress)
            QTest::newRow(portalTiles[i].label.toUtf8().constData()) << int(i);
    }
}

void TestPortalGrid::eachAddressTileHandsOverItsAddressUnchanged()
{
    QFETCH(int, index);
    TapArea *tap = tile(index)->tapArea();
    QTest::mouseClick(tap, Qt::LeftButton, {}, tap->imageRect().center());
    const QString address = portalTiles[index].address.toString();
    // Waits for both calls, then checks their order: first the question, which carries no options,
    // then the launch with those made for this address.
    QTRY_COMPARE(m_portal->launcher.calls().size(), 2);
    QCOMPARE(m_portal->launcher.calls().at(0), (Call{Call::CanLaunch, address, std::nullopt}));
    QCOMPARE(m_portal->launcher.calls().at(1), (Call{Call::Launch, address, LaunchOptions::forAddress(address)}));
    // The options can be read without a check, as the comparison above has shown that they are
    // present.
    QVERIFY(m_portal->launcher.calls().at(1).options->preferInAppBrowserView);
    QCOMPARE(tap->toolTip(), address);
}

void TestPortalGrid::refusedAddressIsReportedAndTheWindowStaysAsItWas()
{
    const QString address = portalTiles[messagerie].address.toString();
    // Has to be set before the click, since the question is asked during it.
    m_portal->launcher.script(Call::CanLaunch, address, ScriptedUrlLauncher::Outcome::False);
    const QString refusal = "Uncaught error: Could not launch " + address;
    // The warning must be announced before it is logged. QTest also fails the test if it never
    // comes, so this line is a check as well.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(refusal));
    UncaughtLog uncaught;

    TapArea *tap = tile(messagerie)->tapArea();
    QTest::mouseClick(tap, Qt::LeftButton, {}, tap->imageRect().center());
    QTRY_COMPARE(uncaught.messages(), QStringList{refusal});
    // A refused address must stop at the question and never reach the launch.
    QCOMPARE(callsFor(Call::Launch), 0);
    QCOMPARE(m_portal->window->depth(), 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(tap->isEnabled());
    QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
}

void TestPortalGrid::tabVisitsTilesInTableOrder()
{
    m_portal->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_portal->window.get()));
    // Only the first tile is focused directly; every later one has to be reached by Tab, so a
    // wrong order fails at the first misplaced tile.
    tile(0)->tapArea()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < portalTileCount; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tile(i)->tapArea());
    }
}

void TestPortalGrid::spaceAndEnterActivateTheFocusedTile_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("space") << Qt::Key_Space;
    // Qt reports the main Return key and the keypad's Enter as different keys, so each has its own
    // row.
    QTest::newRow("return") << Qt::Key_Return;
    QTest::newRow("keypad enter") << Qt::Key_Enter;
}

void TestPortalGrid::spaceAndEnterActivateTheFocusedTile()
{
    QFETCH(Qt::Key, key);
    m_portal->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_portal->window.get()));
    TapArea *tap = tile(messagerie)->tapArea();
    tap->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tap, key);
    // A single key press must ask just once, so press and release may not both activate the tile.
    QCOMPARE(m_portal->launcher.calls().size(), 1);
    QCOMPARE(m_portal->launcher.calls().first().address, portalTiles[messagerie].address.toString());
}

void TestPortalGrid::keyboardScrollingReachesTheGridFromAFocusedTile()
{
    // 400 is less than the height of the content, which gives the bar a range to move in.
    QVERIFY(m_portal->showWithBody(1000, 400));
    m_portal->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_portal->window.get()));
    TapArea *tap = tile(0)->tapArea();
    tap->setFocus(Qt::TabFocusReason);
    QScrollBar *bar = m_portal->grid->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    // The key goes to the tile and not to the grid, so it scrolls only if the tile lets it pass on
    // to the scroll area.
    QTest::keyClick(tap, Qt::Key_PageDown);
    QVERIFY(bar->value() > 0);
    // The visible bar is a separate widget from the grid's own, and the two have to stay in step.
    QCOMPARE(overlayScrollBar(m_portal->grid)->value(), bar->value());
    QTest::keyClick(tap, Qt::Key_PageUp);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(tap, Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(tap, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(QApplication::focusWidget(), tap);
    // Tabbing to a tile out of view scrolls it into view.
    const int last = portalTileCount - 1;
    // Home has put the bar back at 0 and the focus is still on tile 0, so any scrolling seen after
    // these presses comes from the focus moving down.
    for (int i = 1; i <= last; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tile(last)->tapArea());
    QVERIFY(bar->value() > 0);
}

void TestPortalGrid::screenReadersSeeNamedButtons()
{
    for (int i = 0; i < portalTileCount; ++i) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(tile(i)->tapArea());
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), portalTiles[i].label.toString());
        QVERIFY(!a->text(QAccessible::Description).isEmpty());
        // The description carries the address in readable form: %20 in the table is expected as a
        // space.
        if (portalTiles[i].action == TileAction::OpenAddress)
            QVERIFY(a->text(QAccessible::Description)
                        .contains(QUrl::fromPercentEncoding(portalTiles[i].address.toString().toUtf8())));
    }
    QAccessibleInterface *title = QAccessible::queryAccessibleInterface(
        pageTitle(*static_cast<Page *>(m_portal->window->top())->topBar()));
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Vivevoz KORIV"));
}

void TestPortalGrid::missingLogoLeavesAWorkingTileWithoutImage()
{
    // Registered before the load that logs it. The dot is escaped so that it matches only a real
    // dot.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load.*images/nowhere\\.png"));
    const QPixmap missing = loadAssetPixmap(u"images/nowhere.png");
    QVERIFY(missing.isNull());

    int runs = 0;
    // A tile on its own, outside any grid, with an action that counts its runs and finishes at
    // once.
    Tile broken(QStringLiteral("Sans logo"), missing, [&runs] {
        ++runs;
        return QtFuture::makeReadyFuture();
    });
    broken.resize(200, 200);
    broken.show();
    QVERIFY(QTest::qWaitForWindowExposed(&broken));
    QVERIFY(broken.tapArea()->imageRect().isEmpty());
    QCOMPARE(tileLabel(broken)->text(), QStringLiteral("Sans logo"));
    // Aims at the middle of the tap area, because the empty image rectangle offers no point to
    // click.
    QTest::mouseClick(broken.tapArea(), Qt::LeftButton, {}, broken.tapArea()->rect().center());
    QCOMPARE(runs, 1);
}

void TestPortalGrid::rootDeclaresTitleAndOneLocale()
{
    QCOMPARE(m_portal->window->windowTitle(), QStringLiteral("Vivevoz KORIV"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Vivevoz KORIV"));
    // QLocale() is the application's default locale, which follows the system unless it is set;
    // en_US under fr_FR shows that it has been set.
    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));  // whatever LANG says (the test runs with fr_FR)
    QCOMPARE(m_portal->window->depth(), 1);
}

void TestPortalGrid::homeTitleStaysCentredWithoutBackControl_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 360;
    QTest::newRow("default") << 1000;
    QTest::newRow("wide") << 1900;
}

void TestPortalGrid::homeTitleStaysCentredWithoutBackControl()
{
    QFETCH(int, width);
    QVERIFY(m_portal->showWithBody(width, 600));
    TopBar *bar = static_cast<Page *>(m_portal->window->top())->topBar();
    // The home page has nothing to go back to, and a control on the left could push the title off
    // centre.
    QCOMPARE(backButton(*bar), nullptr);
    QLabel *title = pageTitle(*bar);
    QCOMPARE(title->text(), QStringLiteral("Vivevoz KORIV"));
    const int textWidth = title->fontMetrics().horizontalAdvance(title->text());
    // Where the text is drawn: centred in the label, whose centre is the bar's.
    QVERIFY(title->alignment() & Qt::AlignHCenter);
    // The label's centre is taken in the bar's coordinates; one pixel is allowed because odd and
    // even widths round differently.
    QVERIFY(qAbs(title->mapTo(bar, title->rect().center()).x() - bar->rect().center().x()) <= 1);
    // The label must hold the whole text unless the window leaves less than 32 pixels beside it.
    // With text 340 wide, a window of 360 is excused, since 360 < 372, but one of 1000 is not.
    QVERIFY(title->width() >= textWidth || width < textWidth + 32);
}

QTEST_MAIN(TestPortalGrid)
#include "tst_portalgrid.moc"
