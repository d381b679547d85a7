// The whole window, its real system URL launcher and xdg-utils, against a fake
// browser: what a click on an address tile really hands to the system.

#include "app/KorivPortal.h"
#include "launcher/XdgUrlLauncher.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/ChildProcesses.h"
#include "support/FakeBrowser.h"
#include "support/PendingResults.h"
#include "support/PortalTestKit.h"
#include "support/UncaughtLog.h"
#include "ui/PageStack.h"

#include <QTest>

#include <optional>

using namespace koriv;

namespace {

enum class Pick { HttpAddress, EncodedHttpsAddress, AnyAddress };

// An address tile with what the row needs of its address.
int addressTile(Pick pick)
{
    return tileIndexWhere([pick](const PortalTile &tile) {
        if (tile.action != TileAction::OpenAddress)
            return false;
        switch (pick) {
        case Pick::HttpAddress:
            return tile.address.startsWith(u"http:");
        case Pick::EncodedHttpsAddress:
            return tile.address.startsWith(u"https:") && tile.address.contains(u'%');
        case Pick::AnyAddress:
            return true;
        }
        return false;
    });
}

} // namespace

Q_DECLARE_METATYPE(Pick)

class TestPortalBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clickOpensTheTileAddressInTheDefaultBrowser_data();
    void clickOpensTheTileAddressInTheDefaultBrowser();

private:
    FakeBrowser m_browser;
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
    std::unique_ptr<UncaughtLog> m_uncaught;
};

void TestPortalBrowser::initTestCase()
{
    QVERIFY(m_browser.install());
}

void TestPortalBrowser::init()
{
    m_uncaught = std::make_unique<UncaughtLog>();
    m_window = createMainWindow(m_portal.emplace().build());
    QVERIFY(showWithBody(m_window.get(), QSize(1000, 800)));
}

void TestPortalBrowser::cleanup()
{
    // xdg-open may run on after its answer: let every helper end, so none
    // outlives the test.
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 20000);
    m_window.reset();
    m_browser.reset();
    m_uncaught.reset();
}

void TestPortalBrowser::clickOpensTheTileAddressInTheDefaultBrowser_data()
{
    QTest::addColumn<Pick>("pick");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("browserExitCode");
    QTest::addColumn<bool>("opened");

    // Both schemes, and a percent-encoded path.
    QTest::newRow("http: opened") << Pick::HttpAddress << true << 0 << true;
    QTest::newRow("https with encoded path: opened") << Pick::EncodedHttpsAddress << true << 0 << true;
    QTest::newRow("no handler: refused") << Pick::AnyAddress << false << 0 << false;
    QTest::newRow("handler fails: nothing reported") << Pick::AnyAddress << true << 4 << true;
}

void TestPortalBrowser::clickOpensTheTileAddressInTheDefaultBrowser()
{
    QFETCH(Pick, pick);
    QFETCH(bool, registered);
    QFETCH(int, browserExitCode);
    QFETCH(bool, opened);
    m_browser.setRegistered(registered);
    m_browser.setExitCode(browserExitCode);

    const int tile = addressTile(pick);
    QVERIFY(tile >= 0);
    const QString address = portalTiles[tile].address.toString();
    clickTile(m_window.get(), tile);
    clickTile(m_window.get(), tile);

    const QString refusal = QStringLiteral("Uncaught error: Could not launch ") + address;
    if (opened) {
        // Once per click, the address unchanged, as one argument.
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.receivedArguments(), QStringList({address, address}), 20000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_uncaught->messages(), QStringList({refusal, refusal}), 20000);
        QVERIFY(!QFile::exists(m_browser.path(QStringLiteral("received"))));
    }
    // Both clicks' launches have answered, whatever they answered.
    QTRY_COMPARE_WITH_TIMEOUT(pendingDroppedResults(), 0, 20000);
    // Whatever happened, the window is as it was and says nothing.
    QCOMPARE(m_window->depth(), 1);
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
    if (opened)
        QCOMPARE(m_uncaught->messages(), QStringList());
}

QTEST_MAIN(TestPortalBrowser)
#include "tst_portalbrowser.moc"
