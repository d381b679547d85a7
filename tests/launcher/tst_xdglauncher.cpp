// XdgUrlLauncher end to end: the real xdg-mime and xdg-open against a fake
// browser registered for http and https in temporary XDG directories.

#include "launcher/LauncherError.h"
#include "launcher/XdgUrlLauncher.h"
#include "support/ChildProcesses.h"
#include "support/FakeBrowser.h"
#include "support/SettledFuture.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

#include <csignal>
#include <unistd.h>

using namespace koriv;
using namespace std::chrono_literals;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

// The parent process id of `pid`, from /proc; 0 when it is gone.
qint64 parentOf(qint64 pid)
{
    const QByteArray stat = FakeBrowser::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // "pid (command) state ppid ...": the command may hold blanks, so read after its ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

QList<qint64> pidsIn(const QString &file)
{
    QList<qint64> pids;
    for (const QByteArray &line : FakeBrowser::readFile(file).split('\n')) {
        if (!line.isEmpty())
            pids.append(line.toLongLong());
    }
    return pids;
}

} // namespace

// Waits for a watched future and checks that it finished later, on this thread.
#define QVERIFY_SETTLED(settled)                                                                   \
    do {                                                                                           \
        QVERIFY2(!(settled)->finishedInsideCall, "the future finished inside the call");           \
        QTRY_VERIFY_WITH_TIMEOUT((settled)->done, 30000);                                          \
        QCOMPARE((settled)->thread, QThread::currentThread());                                     \
    } while (false)

class XdgLauncherTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void canLaunchAsksForTheSchemeHandler_data();
    void canLaunchAsksForTheSchemeHandler();
    void launchHandsTheAddressOverUnchanged_data();
    void launchHandsTheAddressOverUnchanged();
    void launchNotOpenedEndsFalse_data();
    void launchNotOpenedEndsFalse();
    void missingHelperEndsWithLauncherError_data();
    void missingHelperEndsWithLauncherError();
    void hangingHandlerEndsFalseAndIsLeftRunning();
    void hangingQueryEndsFalse();
    void stuckOpenersAreLetGoAndBounded();

private:
    QString path(const QString &name) const { return m_browser.path(name); }
    QStringList receivedArguments() const { return m_browser.receivedArguments(); }

    FakeBrowser m_browser;
    XdgUrlLauncher m_launcher{20s, 20s};
};

void XdgLauncherTest::initTestCase()
{
    QVERIFY(m_browser.install());
}

void XdgLauncherTest::cleanup()
{
    // Also releases a fake browser a failed test left waiting; then lets
    // every helper end, so none outlives the test.
    m_browser.reset();
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 30000);
}

void XdgLauncherTest::canLaunchAsksForTheSchemeHandler_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("expected");

    QTest::newRow("http") << "http://example.test/" << true;
    QTest::newRow("https") << "https://example.test/path?q=1" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://EXAMPLE.TEST/" << true;
    QTest::newRow("unregistered scheme") << "koriv-test:abc" << false;
    QTest::newRow("no scheme") << "example.test/page" << false;
    QTest::newRow("leading blank") << " https://example.test/" << false;
    QTest::newRow("empty") << "" << false;
}

void XdgLauncherTest::canLaunchAsksForTheSchemeHandler()
{
    QFETCH(QString, address);
    QFETCH(bool, expected);

    const auto settled = watch(m_launcher.canLaunch(address));

    QVERIFY_SETTLED(settled);
    QCOMPARE(settled->error, QString());
    QCOMPARE(settled->value, expected);
    QVERIFY(!QFile::exists(path(QStringLiteral("received"))));
}

void XdgLauncherTest::launchHandsTheAddressOverUnchanged_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("plain") << "https://example.test/";
    QTest::newRow("query and fragment") << "http://example.test/a?b=1&c=2#frag";
    QTest::newRow("shell syntax")
            << "https://example.test/?a=$(touch " + path(QStringLiteral("injected"))
                       + ")&b=`touch " + path(QStringLiteral("injected")) + "`;x|y>z";
    QTest::newRow("spaces and quotes") << "https://example.test/it's a \"quoted\"  path";
    QTest::newRow("non-ASCII") << "https://example.test/été";
}

void XdgLauncherTest::launchHandsTheAddressOverUnchanged()
{
    QFETCH(QString, address);

    const auto settled = watch(m_launcher.launch(address, LaunchOptions::forAddress(address)));

    QVERIFY_SETTLED(settled);
    QCOMPARE(settled->error, QString());
    QCOMPARE(settled->value, true);
    QCOMPARE(receivedArguments(), QStringList{address});
    QVERIFY(!QFile::exists(path(QStringLiteral("injected"))));
}

void XdgLauncherTest::launchNotOpenedEndsFalse_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("handlerExitCode");
    QTest::addColumn<bool>("handlerRuns");

    QTest::newRow("handler fails") << "https://example.test/" << 1 << true;
    // xdg-open refuses it as an unknown option; the address is not altered to avoid that.
    QTest::newRow("leading dash") << "-https://example.test/" << 0 << false;
}

void XdgLauncherTest::launchNotOpenedEndsFalse()
{
    QFETCH(QString, address);
    QFETCH(int, handlerExitCode);
    QFETCH(bool, handlerRuns);
    m_browser.setExitCode(handlerExitCode);

    const auto settled = watch(m_launcher.launch(address, LaunchOptions::forAddress(address)));

    QVERIFY_SETTLED(settled);
    QCOMPARE(settled->error, QString());
    QCOMPARE(settled->value, false);
    QCOMPARE(QFile::exists(path(QStringLiteral("received"))), handlerRuns);
}

void XdgLauncherTest::missingHelperEndsWithLauncherError_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("program");

    QTest::newRow("canLaunch") << false << "xdg-mime";
    QTest::newRow("launch") << true << "xdg-open";
}

void XdgLauncherTest::missingHelperEndsWithLauncherError()
{
    QFETCH(bool, open);
    QFETCH(QString, program);
    QTemporaryDir emptyBin;
    QVERIFY(emptyBin.isValid());
    const ScopedEnv path("PATH", emptyBin.path().toUtf8());

    const QString address = QStringLiteral("https://example.test/");
    const auto settled = watch(open ? m_launcher.launch(address, LaunchOptions::forAddress(address))
                                    : m_launcher.canLaunch(address));

    QVERIFY_SETTLED(settled);
    QCOMPARE(settled->value, std::nullopt);
    QVERIFY2(settled->error.contains(program), qPrintable(settled->error));
}

void XdgLauncherTest::hangingHandlerEndsFalseAndIsLeftRunning()
{
    XdgUrlLauncher launcher(20s, 3s);
    m_browser.setHeld(true);

    const QString hanging = QStringLiteral("https://example.test/hangs");
    const auto settled = watch(launcher.launch(hanging, LaunchOptions::forAddress(hanging)));

    // The handler runs while this thread keeps serving events and the answer is pending.
    QTRY_COMPARE_WITH_TIMEOUT(receivedArguments(), QStringList{hanging}, 30000);
    QVERIFY(!settled->done);

    // Another operation is not held up by the hanging one.
    const auto other = watch(launcher.canLaunch(QStringLiteral("https://example.test/")));
    QVERIFY_SETTLED(other);
    QCOMPARE(other->value, true);

    QVERIFY_SETTLED(settled);
    QCOMPARE(settled->error, QString());
    QCOMPARE(settled->value, false);

    // xdg-open was not killed: once released, the handler still finds it alive.
    QVERIFY(!QFile::exists(path(QStringLiteral("ended"))));
    m_browser.setHeld(false);
    QTRY_COMPARE_WITH_TIMEOUT(FakeBrowser::readFile(path(QStringLiteral("ended"))), QByteArray("opener-alive\n"),
                              30000);
}

void XdgLauncherTest::hangingQueryEndsFalse()
{
    // An xdg-mime that answers only once "hold" is gone.
    QTemporaryDir fakeBin;
    QVERIFY(fakeBin.isValid());
    QVERIFY(FakeBrowser::writeFile(fakeBin.filePath(QStringLiteral("xdg-mime")),
              "#!/bin/sh\n"
              "touch '" + fakeBin.filePath(QStringLiteral("started")).toUtf8() + "'\n"
              "while [ -e '" + path(QStringLiteral("hold")).toUtf8() + "' ]; do sleep 0.05; done\n"
              "echo test-browser.desktop\n",
              true));
    m_browser.setHeld(true);
    const ScopedEnv pathEnv("PATH", fakeBin.path().toUtf8() + ':' + qgetenv("PATH"));
    XdgUrlLauncher launcher(2s, 20s);

    const auto settled = watch(launcher.canLaunch(QStringLiteral("https://example.test/")));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fakeBin.filePath(QStringLiteral("started"))), 30000);
    QVERIFY(!settled->done);
    QVERIFY_SETTLED(settled);
    QCOMPARE(settled->error, QString());
    QCOMPARE(settled->value, false);
}

void XdgLauncherTest::stuckOpenersAreLetGoAndBounded()
{
    // An xdg-open that never ends; each one notes its process id.
    QTemporaryDir fakeBin;
    QVERIFY(fakeBin.isValid());
    const QString pids = fakeBin.filePath(QStringLiteral("pids"));
    QVERIFY(FakeBrowser::writeFile(fakeBin.filePath(QStringLiteral("xdg-open")),
              "#!/bin/sh\n"
              "echo $$ >> '" + pids.toUtf8() + "'\n"
              "exec sleep 3600\n",
              true));
    const ScopedEnv pathEnv("PATH", fakeBin.path().toUtf8() + ':' + qgetenv("PATH"));
    // Ends them whatever the outcome: by then they are no longer this process's children.
    const auto killStuck = qScopeGuard([&pids] {
        for (qint64 pid : pidsIn(pids))
            ::kill(pid_t(pid), SIGTERM);
    });
    const int descriptorsBefore = openDescriptors();
    XdgUrlLauncher launcher(20s, 5s);
    const QString address = QStringLiteral("https://example.test/");

    QList<std::shared_ptr<Settled>> stuck;
    for (int i = 0; i < XdgUrlLauncher::maxRunningHelpers; ++i)
        stuck.append(watch(launcher.launch(address, LaunchOptions::forAddress(address))));
    QTRY_COMPARE_WITH_TIMEOUT(pidsIn(pids).size(), XdgUrlLauncher::maxRunningHelpers, 30000);
    QCOMPARE(childProcesses(), XdgUrlLauncher::maxRunningHelpers);

    // One more while all of them are held: refused, and nothing more is started.
    const auto refused = watch(launcher.launch(address, LaunchOptions::forAddress(address)));
    QVERIFY_SETTLED(refused);
    QCOMPARE(refused->value, std::nullopt);
    QVERIFY2(refused->error.contains(QStringLiteral("still running")), qPrintable(refused->error));
    QCOMPARE(pidsIn(pids).size(), XdgUrlLauncher::maxRunningHelpers);

    // Past their time limit: false, and the portal holds nothing for them any more...
    for (const auto &settled : stuck) {
        QVERIFY_SETTLED(settled);
        QCOMPARE(settled->value, false);
    }
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(openDescriptors(), descriptorsBefore, 30000);
    // ...while every xdg-open runs on, no longer a child of this process.
    for (qint64 pid : pidsIn(pids)) {
        QCOMPARE(::kill(pid_t(pid), 0), 0);
        QVERIFY(parentOf(pid) != QCoreApplication::applicationPid());
    }

    // Each click starts its own operation again.
    const auto again = watch(launcher.launch(address, LaunchOptions::forAddress(address)));
    QTRY_COMPARE_WITH_TIMEOUT(pidsIn(pids).size(), XdgUrlLauncher::maxRunningHelpers + 1, 30000);
    QVERIFY_SETTLED(again);
    QCOMPARE(again->value, false);
}

QTEST_GUILESS_MAIN(XdgLauncherTest)
#include "tst_xdglauncher.moc"
