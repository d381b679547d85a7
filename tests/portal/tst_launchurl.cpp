#include "launcher/LauncherError.h"
#include "portal/LaunchUrl.h"
#include "support/ScriptedUrlLauncher.h"

#include <QTest>
#include <QThread>

using namespace koriv;
using Outcome = ScriptedUrlLauncher::Outcome;
using Call = ScriptedUrlLauncher::Call;

namespace {

// How a finished launch operation ended: empty on success, else the error text.
QString endingOf(QFuture<void> future)
{
    try {
        future.waitForFinished();
        return {};
    } catch (const LauncherError &e) {
        return e.message();
    }
}

} // namespace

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
    ScriptedUrlLauncher *m_launcher = nullptr;
};

void TestLaunchUrl::init()
{
    m_launcher = new ScriptedUrlLauncher;
    UrlLauncher::setInstance(m_launcher);
}

void TestLaunchUrl::cleanup()
{
    UrlLauncher::setInstance(nullptr);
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
    QTest::newRow("refused: launch error, no open")
        << web << Outcome::False << Outcome::True << "Could not launch " + web << false;
    QTest::newRow("query fails: its error, no open")
        << web << Outcome::Error << Outcome::True << QStringLiteral("query broke") << false;
    QTest::newRow("open answers false: still success") << web << Outcome::True << Outcome::False << QString() << true;
    QTest::newRow("open fails: its error") << web << Outcome::True << Outcome::Error << QStringLiteral("open broke") << true;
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

    QFuture<void> result = _launchURL(address);
    QTRY_VERIFY(result.isFinished());
    QCOMPARE(endingOf(result), error);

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
    QTest::newRow("leading blanks: no scheme") << QStringLiteral(" https://meet.koriv.example") << false;
}

void TestLaunchUrl::inAppViewIsPreferredExactlyForWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, preferInApp);

    QFuture<void> result = _launchURL(address);
    QTRY_VERIFY(result.isFinished());
    QCOMPARE(m_launcher->calls().size(), 2);
    const LaunchOptions options = *m_launcher->calls().at(1).options;
    QCOMPARE(options.preferInAppBrowserView, preferInApp);
    // Everything else is always off.
    LaunchOptions rest = options;
    rest.preferInAppBrowserView = false;
    QCOMPARE(rest, LaunchOptions());
    QVERIFY(options.headers.isEmpty());
}

void TestLaunchUrl::returnsBeforeTheLauncherAnswersAndEndsOnTheUiThread()
{
    m_launcher->setDelay(20);
    QFuture<void> result = _launchURL(QStringLiteral("https://meet.koriv.example"));
    QVERIFY(!result.isFinished());
    QCOMPARE(m_launcher->calls().size(), 1);  // the query is already out

    QThread *endedOn = nullptr;
    QFuture<void> observed = result.then(QtFuture::Launch::Sync, [&] { endedOn = QThread::currentThread(); });
    QTRY_VERIFY(observed.isFinished());
    QCOMPARE(endedOn, QThread::currentThread());
}

void TestLaunchUrl::operationsAreIndependentAndEndInTheOrderAnswered()
{
    const QString refused = QStringLiteral("http://vantix.koriv.example");
    m_launcher->script(Call::CanLaunch, refused, Outcome::False);
    m_launcher->hold(refused);
    QFuture<void> slow = _launchURL(refused);
    QFuture<void> first = _launchURL(QStringLiteral("https://meet.koriv.example"));
    QFuture<void> second = _launchURL(QStringLiteral("https://meet.koriv.example"));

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
    QCOMPARE(opens, 2);
}

void TestLaunchUrl::staysPendingWhileTheLauncherNeverAnswers()
{
    m_launcher->setNeverAnswer(true);
    QFuture<void> result = _launchURL(QStringLiteral("https://meet.koriv.example"));
    QTest::qWait(50);  // give a wrongly synchronous or timed ending its chance
    QVERIFY(!result.isFinished());
    QCOMPARE(m_launcher->calls().size(), 1);
}

QTEST_GUILESS_MAIN(TestLaunchUrl)
#include "tst_launchurl.moc"
