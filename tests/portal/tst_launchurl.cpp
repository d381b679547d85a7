// What an address tile's action does with its address: _launchURL, reached
// through the action of a tile made for each address.

#include "launcher/LauncherError.h"
#include "launcher/UrlLauncher.h"
#include "portal/TileActions.h"
#include "support/ScriptedUrlLauncher.h"

#include <QTest>
#include <QThread>

using namespace koriv;
using Outcome = ScriptedUrlLauncher::Outcome;
using Call = ScriptedUrlLauncher::Call;

namespace {

// Runs the action of an address tile holding `address`, as a click does.
QFuture<void> launchThroughTile(const QString &address)
{
    // The tile lives only until this function returns, which can be well before the launcher
    // answers, so an action still running then cannot lean on the tile object itself.
    const PortalTile tile{u"Adresse", u"images/none.png", TileAction::OpenAddress, address, {}, {}};
    // The last pair of parentheses runs the action at once, and the future it returns is the whole
    // operation the tests watch.
    return tileAction(tile, nullptr, {})();
}

// How a finished launch operation ended: empty on success, else the error text.
QString endingOf(QFuture<void> future)
{
    // waitForFinished() rethrows an exception stored in the future, which is how a failed launch
    // gets here. Only LauncherError becomes text; another exception type leaves this function and
    // fails the test. The wait blocks the event loop, so callers first let the operation finish
    // with QTRY_VERIFY.
    try {
        future.waitForFinished();
        return {};
    } catch (const LauncherError &e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

// Runs one address action at a time against a scripted launcher, then compares how its future
// ended with the calls the launcher recorded. A test must script, hold or delay answers before it
// starts the action, because the query goes out during that call.
class TestLaunchUrl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void inAppViewIsPreferredExactlyForWebAddresses_data();
    void inAppViewIsPreferredExactlyForWebAddresses();
    void returnsBeforeTheLauncherAnswersAndEndsOnTheUiThread();
    void operationsAreIndependentAndEndInTheOrderAnswered();
    void staysPendingWhileTheLauncherNeverAnswers();

private:
    // Owned here: made in init() and deleted in cleanup(), so each data row starts with no
    // scripted answers and no recorded calls.
    ScriptedUrlLauncher *m_launcher = nullptr;
};

void TestLaunchUrl::init()
{
    m_launcher = new ScriptedUrlLauncher;
    installUrlLauncher(m_launcher);
}

void TestLaunchUrl::cleanup()
{
    // Uninstalled before the delete, so that the installed launcher is never a destroyed object.
    installUrlLauncher(nullptr);
    delete m_launcher;
}

void TestLaunchUrl::outcomes_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<Outcome>("query");
    QTest::addColumn<Outcome>("open");
    QTest::addColumn<QString>("error");      // how the result ends; empty: success
    QTest::addColumn<bool>("opened");        // whether an open request went out

    const QString web = QStringLiteral("https://webmail.koriv.example");
    QTest::newRow("can open: opens") << web << Outcome::True << Outcome::True << QString() << true;
    // The open is scripted to succeed although it should not be asked for: if the refusal were
    // ignored, the result would end without an error and a second call would be recorded.
    QTest::newRow("refused: launch error, no open")
        << web << Outcome::False << Outcome::True << "Could not launch " + web << false;
    QTest::newRow("query fails: its error, no open")
        << web << Outcome::Error << Outcome::True << QStringLiteral("query broke") << false;
    QTest::newRow("open answers false: still success") << web << Outcome::True << Outcome::False << QString() << true;
    QTest::newRow("open fails: its error") << web << Outcome::True << Outcome::Error << QStringLiteral("open broke") << true;
    // The expected text has three blanks in a row: one that ends the fixed part of the message and
    // the two that begin the address.
    QTest::newRow("leading blanks kept in the error")
        << QStringLiteral("  http://www.koriv.example") << Outcome::False << Outcome::True
        << QStringLiteral("Could not launch   http://www.koriv.example") << false;
    QTest::newRow("empty address is asked like any other")
        << QString() << Outcome::False << Outcome::True << QStringLiteral("Could not launch ") << false;
    QTest::newRow("non-web scheme opens the same way")
        << QStringLiteral("mailto:contact@koriv.example") << Outcome::True << Outcome::True << QString() << true;
}

void TestLaunchUrl::outcomes()
{
    QFETCH(QString, address);
    QFETCH(Outcome, query);
    QFETCH(Outcome, open);
    QFETCH(QString, error);
    QFETCH(bool, opened);

    m_launcher->script(Call::CanLaunch, address, query, QStringLiteral("query broke"));
    m_launcher->script(Call::Launch, address, open, QStringLiteral("open broke"));

    QFuture<void> result = launchThroughTile(address);
    QTRY_VERIFY(result.isFinished());
    QCOMPARE(endingOf(result), error);

    // The whole list is compared, so an extra, missing or reordered call fails too. A query
    // carries no options; an open carries those of forAddress(), whose values the next test
    // checks.
    QList<Call> expected{{Call::CanLaunch, address, std::nullopt}};
    if (opened)
        expected.append({Call::Launch, address, LaunchOptions::forAddress(address)});
    QCOMPARE(m_launcher->calls(), expected);
}

void TestLaunchUrl::inAppViewIsPreferredExactlyForWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("preferInApp");

    QTest::newRow("http") << QStringLiteral("http://intranet.koriv.example") << true;
    QTest::newRow("https") << QStringLiteral("https://meet.koriv.example") << true;
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://meet.koriv.example") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:contact@koriv.example") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://files.koriv.example") << false;
    // The address itself is https, but with a blank in front the text no longer begins with a
    // scheme, so the in-app view is not preferred.
    QTest::newRow("leading blanks: no scheme") << QStringLiteral(" https://meet.koriv.example") << false;
}

void TestLaunchUrl::inAppViewIsPreferredExactlyForWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, preferInApp);

    QFuture<void> result = launchThroughTile(address);
    QTRY_VERIFY(result.isFinished());
    // Nothing is scripted, so the default answers must lead from the query to the open. Two calls
    // have to exist before the second one's options are read.
    QCOMPARE(m_launcher->calls().size(), 2);
    const LaunchOptions options = *m_launcher->calls().at(1).options;
    QCOMPARE(options.preferInAppBrowserView, preferInApp);
    // Everything else is always off.
    LaunchOptions rest = options;
    // With the one expected difference cleared, the copy must equal default options.
    rest.preferInAppBrowserView = false;
    QCOMPARE(rest, LaunchOptions());
    QVERIFY(options.headers.isEmpty());
}

void TestLaunchUrl::returnsBeforeTheLauncherAnswersAndEndsOnTheUiThread()
{
    // The delay keeps the query unanswered while the next two checks run.
    m_launcher->setDelay(20);
    QFuture<void> result = launchThroughTile(QStringLiteral("https://meet.koriv.example"));
    QVERIFY(!result.isFinished());
    QCOMPARE(m_launcher->calls().size(), 1);  // the query is already out

    QThread *endedOn = nullptr;
    // A Sync continuation runs on the thread that finishes the future. It is attached while the
    // result is still pending, since on a finished one it would run right here and show nothing.
    QFuture<void> observed = result.then(QtFuture::Launch::Sync, [&] { endedOn = QThread::currentThread(); });
    QTRY_VERIFY(observed.isFinished());
    QCOMPARE(endedOn, QThread::currentThread());
}

void TestLaunchUrl::operationsAreIndependentAndEndInTheOrderAnswered()
{
    const QString refused = QStringLiteral("http://vantix.koriv.example");
    m_launcher->script(Call::CanLaunch, refused, Outcome::False);
    m_launcher->hold(refused);
    QFuture<void> slow = launchThroughTile(refused);
    QFuture<void> first = launchThroughTile(QStringLiteral("https://meet.koriv.example"));
    QFuture<void> second = launchThroughTile(QStringLiteral("https://meet.koriv.example"));

    // The first call is answered last: the later ones end without waiting for it.
    QTRY_VERIFY(first.isFinished() && second.isFinished());
    QVERIFY(!slow.isFinished());
    m_launcher->releaseHeld();
    QTRY_VERIFY(slow.isFinished());
    QCOMPARE(endingOf(first), QString());
    QCOMPARE(endingOf(second), QString());
    QCOMPARE(endingOf(slow), "Could not launch " + refused);
    // Two clicks on one address: two queries and two opens.
    int opens = 0;
    for (const Call &call : m_launcher->calls())
        opens += call.op == Call::Launch;
    // Three queries went out, but the refused address gets no open, which leaves two.
    QCOMPARE(opens, 2);
}

void TestLaunchUrl::staysPendingWhileTheLauncherNeverAnswers()
{
    const QString silent = QStringLiteral("https://meet.koriv.example");
    // Only this address is held; the later one is answered after the delay.
    m_launcher->hold(silent);  // never released
    m_launcher->setDelay(50);
    QFuture<void> result = launchThroughTile(silent);
    // A later operation, answered twice from the event loop, ends: a wrongly
    // synchronous or timed ending of the first has had its chance by then.
    QFuture<void> later = launchThroughTile(QStringLiteral("http://intranet.koriv.example"));
    QTRY_VERIFY(later.isFinished());
    QVERIFY(!result.isFinished());
    // The query did reach the launcher, so the operation is pending for want of an answer and not
    // because it never started.
    QCOMPARE(m_launcher->calls().first(), (Call{Call::CanLaunch, silent, std::nullopt}));
}

// No widgets are used, so a core application is enough; its event loop is what QTRY_VERIFY turns.
QTEST_GUILESS_MAIN(TestLaunchUrl)
#include "tst_launchurl.moc"
