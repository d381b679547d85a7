// Address tiles clicked on the real window while the system URL launcher
// misbehaves: it fails, refuses, never answers, lacks its helper programs, or
// its browser fails or hangs. Each click ends as designed and the window never
// changes.

#include "app/KorivPortal.h"
#include "launcher/UrlLauncher.h"
#include "launcher/XdgUrlLauncher.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/ChildProcesses.h"
#include "support/FakeBrowser.h"
#include "support/PendingResults.h"
#include "support/PortalTestKit.h"
#include "support/ScriptedUrlLauncher.h"
#include "support/UncaughtLog.h"
#include "ui/PageStack.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace koriv;
using namespace std::chrono_literals;
using Outcome = ScriptedUrlLauncher::Outcome;
using Call = ScriptedUrlLauncher::Call;

namespace {

// Two address tiles, and a notice tile.
const int addressTile = tileIndexOf(TileAction::OpenAddress);
const int otherAddressTile = tileIndexWhere([](const PortalTile &tile) {
    return tile.action == TileAction::OpenAddress && tile.address != portalTiles[addressTile].address;
});

enum class Fault {
    QueryFails,          // scripted: canLaunch ends with an error
    Refused,             // scripted: canLaunch answers false
    OpenFails,           // scripted: launch ends with an error
    OpenAnswersFalse,    // scripted: launch answers false
    NoXdgMime,           // xdg-utils: xdg-mime not on PATH
    NoXdgOpen,           // xdg-utils: xdg-mime found, xdg-open not
    HandlerFails,        // xdg-utils: the browser exits 4
    HandlerHangs,        // xdg-utils: the browser never returns in time
};

bool usesXdg(Fault fault)
{
    return fault >= Fault::NoXdgMime;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestLauncherFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachFaultEndsAsDesigned_data();
    void eachFaultEndsAsDesigned();
    void launcherThatNeverAnswersLeavesTheWindowUsable();

private:
    TapArea *tap(int index) const { return tileTap(m_window.get(), index); }
    void clickTile(int index) { koriv::clickTile(m_window.get(), index); }
    void verifyWindowUnchanged();

    FakeBrowser m_browser;
    std::unique_ptr<ScriptedUrlLauncher> m_scripted;
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
};

void TestLauncherFaults::initTestCase()
{
    // Only the xdg rows use it, but its environment keeps every row away from
    // the user's own settings.
    QVERIFY(m_browser.install());
}

void TestLauncherFaults::init()
{
    m_window = createMainWindow(m_portal.emplace().build());
    QVERIFY(showWithBody(m_window.get(), QSize(1000, 800)));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestLauncherFaults::cleanup()
{
    m_browser.reset();
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 20000);
    m_window.reset();
    installUrlLauncher(nullptr);
    m_scripted.reset();
}

// One page, every tile enabled, no other window.
void TestLauncherFaults::verifyWindowUnchanged()
{
    QCOMPARE(m_window->depth(), 1);
    QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    for (size_t i = 0; i < portalTiles.size(); ++i)
        QVERIFY(tap(int(i))->isEnabled());
}

void TestLauncherFaults::eachFaultEndsAsDesigned_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reported");  // pattern of what is reported as uncaught; empty: nothing
    QTest::addColumn<bool>("reachesBrowser");

    const QString address = QRegularExpression::escape(portalTiles[addressTile].address.toString());
    QTest::newRow("query fails: its error") << Fault::QueryFails << "^Uncaught error: query broke$" << false;
    QTest::newRow("refused: could not launch") << Fault::Refused << "^Uncaught error: Could not launch " + address + "$" << false;
    QTest::newRow("open fails: its error") << Fault::OpenFails << "^Uncaught error: open broke$" << false;
    QTest::newRow("open answers false: success") << Fault::OpenAnswersFalse << QString() << false;
    QTest::newRow("xdg-mime missing: its error") << Fault::NoXdgMime << "^Uncaught error: Cannot run xdg-mime" << false;
    QTest::newRow("xdg-open missing: its error") << Fault::NoXdgOpen << "^Uncaught error: Cannot run xdg-open" << false;
    QTest::newRow("handler exits non-zero: success") << Fault::HandlerFails << QString() << true;
    QTest::newRow("handler hangs: success") << Fault::HandlerHangs << QString() << true;
}

void TestLauncherFaults::eachFaultEndsAsDesigned()
{
    QFETCH(Fault, fault);
    QFETCH(QString, reported);
    QFETCH(bool, reachesBrowser);

    const QString address = portalTiles[addressTile].address.toString();
    std::unique_ptr<XdgUrlLauncher> xdg;
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });

    if (usesXdg(fault)) {
        xdg = std::make_unique<XdgUrlLauncher>(5s, 1s);
        installUrlLauncher(xdg.get());
    } else {
        m_scripted = std::make_unique<ScriptedUrlLauncher>();
        m_scripted->setDelay(5);
        installUrlLauncher(m_scripted.get());
    }
    switch (fault) {
    case Fault::QueryFails:
        m_scripted->script(Call::CanLaunch, address, Outcome::Error, QStringLiteral("query broke"));
        break;
    case Fault::Refused:
        m_scripted->script(Call::CanLaunch, address, Outcome::False);
        break;
    case Fault::OpenFails:
        m_scripted->script(Call::Launch, address, Outcome::Error, QStringLiteral("open broke"));
        break;
    case Fault::OpenAnswersFalse:
        m_scripted->script(Call::Launch, address, Outcome::False);
        break;
    case Fault::NoXdgMime:
        qputenv("PATH", bin.path().toUtf8());
        break;
    case Fault::NoXdgOpen:
        // The real xdg-mime, alone on the PATH the launcher sees.
        QVERIFY(FakeBrowser::writeFile(bin.filePath(QStringLiteral("xdg-mime")),
                                       "#!/bin/sh\nPATH='" + path + "' exec xdg-mime \"$@\"\n", true));
        qputenv("PATH", bin.path().toUtf8());
        break;
    case Fault::HandlerFails:
        m_browser.setExitCode(4);
        break;
    case Fault::HandlerHangs:
        m_browser.setHeld(true);
        break;
    }

    UncaughtLog uncaught;
    const int pendingBefore = pendingDroppedResults();
    clickTile(addressTile);
    QCOMPARE(pendingDroppedResults(), pendingBefore + 1);
    QTRY_COMPARE_WITH_TIMEOUT(pendingDroppedResults(), pendingBefore, 20000);

    if (reported.isEmpty()) {
        QCOMPARE(uncaught.messages(), QStringList());
    } else {
        QCOMPARE(uncaught.messages().size(), 1);
        QVERIFY2(QRegularExpression(reported).match(uncaught.messages().first()).hasMatch(),
                 qPrintable(uncaught.messages().first()));
    }
    if (m_scripted) {
        int opens = 0;
        for (const Call &call : m_scripted->calls())
            opens += call.op == Call::Launch;
        QCOMPARE(opens, fault == Fault::OpenFails || fault == Fault::OpenAnswersFalse ? 1 : 0);
    } else {
        QCOMPARE(m_browser.receivedArguments(), reachesBrowser ? QStringList{address} : QStringList());
    }
    verifyWindowUnchanged();
}

void TestLauncherFaults::launcherThatNeverAnswersLeavesTheWindowUsable()
{
    m_scripted = std::make_unique<ScriptedUrlLauncher>();
    m_scripted->setNeverAnswer(true);
    installUrlLauncher(m_scripted.get());
    UncaughtLog uncaught;
    const int pendingBefore = pendingDroppedResults();

    for (int i = 0; i < 200; ++i)
        clickTile(i % 2 ? addressTile : otherAddressTile);
    QCOMPARE(m_scripted->calls().size(), 200);
    QCOMPARE(pendingDroppedResults(), pendingBefore + 200);

    // The event loop still turns, and a notice still opens and closes.
    QTimer tick;
    tick.setInterval(0);
    QSignalSpy ticks(&tick, &QTimer::timeout);
    tick.start();
    QVERIFY(ticks.wait(1000));
    koriv::clickTile(m_window.get(), TileAction::ShowNotice);
    QCOMPARE(m_window->depth(), 2);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
    verifyWindowUnchanged();

    // A launcher that goes away abandons its answers: the clicks end
    // cancelled, nothing reported.
    installUrlLauncher(nullptr);
    m_scripted.reset();
    QCOMPARE(pendingDroppedResults(), pendingBefore);
    QCOMPARE(uncaught.messages(), QStringList());
    verifyWindowUnchanged();
}

QTEST_MAIN(TestLauncherFaults)
#include "tst_launcherfaults.moc"
