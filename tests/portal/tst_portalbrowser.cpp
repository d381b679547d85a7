// The whole window, its real system URL launcher and xdg-utils, against a fake
// browser: what a click on an address tile really hands to the system.

#include "KorivPortal.h"
#include "launcher/XdgUrlLauncher.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/FakeBrowser.h"
#include "ui/PageStack.h"
#include "ui/UncaughtErrors.h"

#include <QTest>

using namespace koriv;

namespace {

QStringList uncaught;
QtMessageHandler previousHandler = nullptr;

void recordUncaught(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category) == "koriv.uncaught")
        uncaught.append(message);
    previousHandler(type, context, message);
}

} // namespace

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
    std::unique_ptr<PageStack> m_window;
};

void TestPortalBrowser::initTestCase()
{
    QVERIFY(m_browser.install());
    previousHandler = qInstallMessageHandler(recordUncaught);
}

void TestPortalBrowser::init()
{
    uncaught.clear();
    m_window = createMainWindow(KorivPortal().build());
    m_window->resize(1000, 856);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPortalBrowser::cleanup()
{
    // xdg-open may run on after its answer: let every helper end, so none
    // outlives the test.
    QTRY_COMPARE_WITH_TIMEOUT(XdgUrlLauncher::runningHelpers(), 0, 20000);
    m_window.reset();
    m_browser.reset();
}

void TestPortalBrowser::clickOpensTheTileAddressInTheDefaultBrowser_data()
{
    QTest::addColumn<int>("tile");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("browserExitCode");
    QTest::addColumn<bool>("opened");

    // Tiles 0 (http) and 6 (https, a percent-encoded path) cover both schemes.
    QTest::newRow("http: opened") << 0 << true << 0 << true;
    QTest::newRow("https with encoded path: opened") << 6 << true << 0 << true;
    QTest::newRow("no handler: refused") << 1 << false << 0 << false;
    QTest::newRow("handler fails: nothing reported") << 1 << true << 4 << true;
}

void TestPortalBrowser::clickOpensTheTileAddressInTheDefaultBrowser()
{
    QFETCH(int, tile);
    QFETCH(bool, registered);
    QFETCH(int, browserExitCode);
    QFETCH(bool, opened);
    m_browser.setRegistered(registered);
    m_browser.setExitCode(browserExitCode);

    const QString address = portalTiles[tile].address.toString();
    TapArea *tap = m_window->findChild<CustomScrollViewPage *>()->tile(tile)->tapArea();
    const QPoint logo = tap->imageRect().center();
    QTest::mouseClick(tap, Qt::LeftButton, {}, logo);
    QTest::mouseClick(tap, Qt::LeftButton, {}, logo);

    const QString refusal = QStringLiteral("Uncaught error: Could not launch ") + address;
    if (opened) {
        // Once per click, the address unchanged, as one argument.
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.receivedArguments(), QStringList({address, address}), 20000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(uncaught, QStringList({refusal, refusal}), 20000);
        QVERIFY(!QFile::exists(m_browser.path(QStringLiteral("received"))));
    }
    // Both clicks' launches have answered, whatever they answered.
    QTRY_COMPARE_WITH_TIMEOUT(pendingDroppedResults(), 0, 20000);
    // Whatever happened, the window is as it was and says nothing.
    QCOMPARE(m_window->depth(), 1);
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
    if (opened)
        QCOMPARE(uncaught, QStringList());
}

QTEST_MAIN(TestPortalBrowser)
#include "tst_portalbrowser.moc"
