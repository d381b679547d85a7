// The real window under many repetitions of what a user does: notices opened
// and closed, maps opened and left before they are drawn, address tiles
// clicked while the launcher answers late and out of order. Afterwards nothing
// may be pending, left alive or stuck. Under the sanitizer build the same runs
// also check every access and every allocation.

#include "addresses/AddressRules.h"
#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "launcher/UrlLauncher.h"
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "tiles/BuiltTilePackage.h"
#include "tiles/PackageTileSource.h"
#include "tiles/TilePackage.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/PendingResults.h"
#include "support/PortalTestKit.h"
#include "support/ScriptedUrlLauncher.h"
#include "support/UncaughtLog.h"
#include "support/WaitForMaps.h"
#include "support/WidgetParts.h"
#include "ui/ModalDialog.h"
#include "ui/PageStack.h"

#include <QPushButton>
#include <QTest>

#include <optional>
#include <random>

using namespace koriv;
using Outcome = ScriptedUrlLauncher::Outcome;
using Call = ScriptedUrlLauncher::Call;

namespace {

// `full`, or less in a slow build (KORIV_SOAK_DIVISOR).
int soakCount(int full)
{
    const int divisor = qMax(1, qEnvironmentVariableIntValue("KORIV_SOAK_DIVISOR"));
    return qMax(1, full / divisor);
}

// What the event loop does between two user actions, deferred deletions included.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noticesOpenAndClose_data();
    void noticesOpenAndClose();
    void mapsAreLeftBeforeAndAfterTheyAreDrawn();
    void tilesOfPagesLeftEarlyGoNowhere();
    void addressClicksAnsweredLateAndOutOfOrder();

private:
    void click(QPoint inWindow) { clickAt(m_window.get(), inWindow); }
    void clickBack() { QVERIFY(koriv::clickBack(m_window.get())); }
    void verifyHomeAsNew();

    ScriptedUrlLauncher *m_launcher = nullptr;
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
    std::unique_ptr<UncaughtLog> m_uncaught;
};

void TestSoak::init()
{
    m_uncaught = std::make_unique<UncaughtLog>(true);
    m_launcher = new ScriptedUrlLauncher;
    installUrlLauncher(m_launcher);
    m_window = createMainWindow(m_portal.emplace().build());
    QVERIFY(showWithBody(m_window.get(), {1000, 800}));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestSoak::cleanup()
{
    m_window.reset();
    installUrlLauncher(nullptr);
    delete m_launcher;
    m_uncaught.reset();
}

// One page, enabled and usable, with every tile enabled.
void TestSoak::verifyHomeAsNew()
{
    QCOMPARE(m_window->depth(), 1);
    QVERIFY(m_window->top()->isEnabled());
    for (size_t i = 0; i < portalTiles.size(); ++i)
        QVERIFY(tileTap(m_window.get(), int(i))->isEnabled());
    QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
}

void TestSoak::noticesOpenAndClose_data()
{
    QTest::addColumn<int>("tile");
    for (size_t i = 0; i < portalTiles.size(); ++i) {
        if (portalTiles[i].action == TileAction::ShowNotice)
            QTest::newRow(portalTiles[i].label.toUtf8().constData()) << int(i);
    }
}

void TestSoak::noticesOpenAndClose()
{
    QFETCH(int, tile);
    const int cycles = soakCount(1000);
    settle();
    const qsizetype objectsBefore = m_window->findChildren<QObject *>().size();
    const int pendingBefore = pendingDroppedResults();
    const QPoint shade(5, m_window->height() - 5);

    for (int i = 0; i < cycles; ++i) {
        clickTile(m_window.get(), tile);
        QCOMPARE(m_window->depth(), 2);
        QPointer<ModalDialog> dialog = qobject_cast<ModalDialog *>(m_window->top());
        QVERIFY(dialog);
        QCOMPARE(pendingDroppedResults(), pendingBefore + 1);
        switch (i % 3) {
        case 0: {
            QPushButton *ok = dialogButtons(*dialog->findChild<DialogCard *>()).first();
            clickOn(m_window.get(), ok);
            break;
        }
        case 1:
            QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
            break;
        case 2:
            click(shade);
            break;
        }
        QCOMPARE(m_window->depth(), 1);
        settle();
        QVERIFY2(dialog.isNull(), qPrintable(QStringLiteral("cycle %1").arg(i)));
    }

    // Every notice's result ended; nothing was left behind in the window.
    QCOMPARE(pendingDroppedResults(), pendingBefore);
    QCOMPARE(m_window->findChildren<QObject *>().size(), objectsBefore);
    QCOMPARE(m_uncaught->messages(), QStringList());
    QVERIFY(m_launcher->calls().isEmpty());
    verifyHomeAsNew();
}

void TestSoak::mapsAreLeftBeforeAndAfterTheyAreDrawn()
{
    const int cycles = soakCount(300);
    const int ktvs = tileIndexOf(TileAction::MapCatalogue);
    int leftEarly = 0;
    int waitedFor = 0;

    for (int i = 0; i < cycles; ++i) {
        clickTile(m_window.get(), ktvs);
        QCOMPARE(m_window->depth(), 2);
        auto *list = qobject_cast<ListCartes *>(m_window->top());
        QVERIFY(list);
        QListView *rows = list->findChild<MapListView *>();
        const int row = (i * 5) % rows->model()->rowCount();
        const QRect rect = rows->visualRect(rows->model()->index(row, 0));
        click(rows->viewport()->mapTo(m_window.get(), rect.center()));
        QCOMPARE(m_window->depth(), 3);
        QPointer<Carte> carte = qobject_cast<Carte *>(m_window->top());
        QVERIFY(carte);

        if (i % 10 == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(!carte->findChild<MapView *>()->isLoading(), 30000);
            ++waitedFor;
        } else if (carte->findChild<MapView *>()->isLoading()) {
            // Left while its tiles are still being decoded (or wait their turn).
            ++leftEarly;
        }
        clickBack();
        QCOMPARE(m_window->depth(), 2);
        clickBack();
        QCOMPARE(m_window->depth(), 1);
        settle();
        QVERIFY2(carte.isNull(), qPrintable(QStringLiteral("cycle %1").arg(i)));
    }

    // Decodes end for pages long gone, and the tile source is left ready:
    // one more map opens and is drawn.
    QVERIFY(leftEarly > 0);
    QVERIFY(waitedFor > 0);
    verifyHomeAsNew();
    QCOMPARE(m_uncaught->messages(), QStringList());

    clickTile(m_window.get(), ktvs);
    auto *list = qobject_cast<ListCartes *>(m_window->top());
    QVERIFY(list);
    QListView *rows = list->findChild<MapListView *>();
    click(rows->viewport()->mapTo(m_window.get(), rows->visualRect(rows->model()->index(rows->model()->rowCount() - 1, 0)).center()));
    auto *carte = qobject_cast<Carte *>(m_window->top());
    QVERIFY(carte);
    QTRY_VERIFY_WITH_TIMEOUT(!carte->findChild<MapView *>()->isLoading(), 30000);
}

void TestSoak::tilesOfPagesLeftEarlyGoNowhere()
{
    // The tile source as map pages use it: each page asks for the tiles of
    // its first view and is mostly gone before they are decoded.
    PackageTileSource::Options options;
    options.cacheBytes = 8 * 1024 * 1024;  // a view's tiles and some more
    options.decoders = 1;  // in order: once a later tile is served, the earlier ones are done
    const std::unique_ptr<PackageTileSource> tiles = std::make_unique<PackageTileSource>(
        builtTilePackagePath(), builtTilePackage().indexSha1, builtTilePackage().size, options);
    PackageTileSource &source = *tiles;
    waitForMaps(source);
    const int cycles = soakCount(300);
    QList<TileKey> wantedByLivePage;
    QList<TileKey> strays;  // announced when no live page wanted them
    int delivered = 0;
    connect(&source, &TileSource::tileReady, this, [&](const TileKey &key) {
        if (wantedByLivePage.contains(key))
            ++delivered;
        else
            strays.append(key);
    });
    QSet<TileKey> everWanted;

    for (int i = 0; i < cycles; ++i) {
        const QString map = mapCatalogue[size_t(i * 5) % mapCatalogue.size()].imagePath.toString();
        const std::optional<MapPyramid> pyramid = source.pyramid(map);
        QVERIFY2(pyramid, qPrintable(map));
        // The tiles under a 1000 x 800 view at the first level that is not
        // narrower than the view, then the whole map's last level.
        int level = pyramid->levels - 1;
        while (level > 0 && pyramid->levelSize(level).width() < 1000)
            --level;
        wantedByLivePage.clear();
        for (int row = 0; row < pyramid->rows(level) && row * pyramid->tileSize < 800; ++row) {
            for (int column = 0; column < pyramid->columns(level) && column * pyramid->tileSize < 1000; ++column)
                wantedByLivePage.append({map, level, column, row});
        }
        wantedByLivePage.append({map, pyramid->levels - 1, 0, 0});
        everWanted.unite(QSet<TileKey>(wantedByLivePage.cbegin(), wantedByLivePage.cend()));

        auto page = std::make_unique<QObject>();
        source.request(page.get(), wantedByLivePage);
        if (i % 10 == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(std::all_of(wantedByLivePage.cbegin(), wantedByLivePage.cend(),
                                                 [&](const TileKey &k) { return !source.tile(k).isNull(); }),
                                     30000);
        }
        page.reset();
        wantedByLivePage.clear();
        settle();
    }
    // Let every decode still running end, by asking for a tile no page
    // asked for: none of theirs may be announced.
    QObject last;
    const TileKey probe{mapCatalogue[10].imagePath.toString(), 0, 5, 5};
    QVERIFY(!everWanted.contains(probe));
    wantedByLivePage = {probe};
    source.request(&last, wantedByLivePage);
    QTRY_VERIFY_WITH_TIMEOUT(!source.tile(probe).isNull(), 30000);
    QCOMPARE(strays, QList<TileKey>());
    QVERIFY(delivered > 0);

    // However many maps were opened, what the cache holds stays within its budget.
    qint64 held = 0;
    for (const TileKey &key : std::as_const(everWanted))
        held += source.tile(key).sizeInBytes();
    QVERIFY2(held > 0 && held <= options.cacheBytes, qPrintable(QStringLiteral("%1 bytes held").arg(held)));
}

void TestSoak::addressClicksAnsweredLateAndOutOfOrder()
{
    const int clicks = soakCount(1000);
    std::mt19937 rng(20261214);
    m_launcher->setDelays([&rng] { return int(rng() % 40); });

    // Each address tile ends its own way.
    struct Ending
    {
        int tile;
        QString report;   // what is reported as uncaught; empty: nothing
        bool opens;       // whether an open request goes out
        int clicked = 0;
    };
    QList<Ending> endings;
    int variant = 0;
    for (size_t i = 0; i < portalTiles.size(); ++i) {
        if (portalTiles[i].action != TileAction::OpenAddress)
            continue;
        const QString address = portalTiles[i].address.toString();
        switch (variant++ % 5) {
        case 0:
            endings.append({int(i), QString(), true});
            break;
        case 1:
            m_launcher->script(Call::CanLaunch, address, Outcome::False);
            endings.append({int(i), "Uncaught error: Could not launch " + address, false});
            break;
        case 2:
            m_launcher->script(Call::CanLaunch, address, Outcome::Error, "query broke for " + address);
            endings.append({int(i), "Uncaught error: query broke for " + address, false});
            break;
        case 3:
            m_launcher->script(Call::Launch, address, Outcome::Error, "open broke for " + address);
            endings.append({int(i), "Uncaught error: open broke for " + address, true});
            break;
        case 4:
            m_launcher->script(Call::Launch, address, Outcome::False);
            endings.append({int(i), QString(), true});
            break;
        }
    }
    QCOMPARE(endings.size(), qsizetype(addresses::addressTiles.size()));  // every address tile

    const int pendingBefore = pendingDroppedResults();
    int mostPending = 0;
    for (int i = 0; i < clicks; ++i) {
        Ending &ending = endings[int(rng() % endings.size())];
        clickTile(m_window.get(), ending.tile);
        ++ending.clicked;
        mostPending = qMax(mostPending, pendingDroppedResults() - pendingBefore);
        if (i % 7 == 0)
            settle();  // some answers arrive between clicks, the rest pile up
    }
    QVERIFY(mostPending > 1);
    QTRY_COMPARE_WITH_TIMEOUT(pendingDroppedResults(), pendingBefore, 30000);

    // Each click ended exactly as its tile does, however late and in whatever order.
    int queries = 0, opens = 0;
    for (const Call &call : m_launcher->calls())
        (call.op == Call::CanLaunch ? queries : opens)++;
    int expectedOpens = 0;
    QStringList expectedReports;
    for (const Ending &ending : std::as_const(endings)) {
        expectedOpens += ending.opens ? ending.clicked : 0;
        for (int n = 0; n < ending.clicked && !ending.report.isEmpty(); ++n)
            expectedReports.append(ending.report);
    }
    QCOMPARE(queries, clicks);
    QCOMPARE(opens, expectedOpens);
    QStringList reports = m_uncaught->messages();
    reports.sort();
    expectedReports.sort();
    QCOMPARE(reports, expectedReports);
    verifyHomeAsNew();
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
