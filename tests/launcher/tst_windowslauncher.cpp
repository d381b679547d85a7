// WindowsUrlLauncher's Qt side, built on any platform: the real launcher and
// worker pool over a scripted stand-in for the Win32 shell calls, which are
// tested on their own under wine (tests/win32).

#include "launcher/LauncherError.h"
#include "launcher/WindowsUrlLauncher.h"
#include "win32/ShellOpen.h"
#include "support/SettledFuture.h"

#include <QFuture>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

using namespace koriv;
using namespace std::chrono_literals;

namespace {

// The scripted shell: what each call receives, and what it answers.
struct Shell
{
    std::mutex mutex;
    std::condition_variable released;
    bool holding = false;
    win32::ShellAnswer answer;
    QList<std::wstring> schemes;
    QList<std::wstring> addresses;
    QList<QThread *> threads;

    win32::ShellAnswer call(const std::wstring &address, const std::wstring &scheme)
    {
        std::unique_lock lock(mutex);
        addresses.append(address);
        schemes.append(scheme);
        threads.append(QThread::currentThread());
        released.wait(lock, [this] { return !holding; });
        return answer;
    }
    // A copy of what the calls so far received, taken under the lock: a call
    // still running appends to it.
    template<typename Field>
    Field snapshot(const Field &field)
    {
        const std::lock_guard lock(mutex);
        return field;
    }
    void release()
    {
        {
            const std::lock_guard lock(mutex);
            holding = false;
        }
        released.notify_all();
    }
};

Shell *shell = nullptr;

} // namespace

namespace koriv::win32 {

ShellAnswer schemeHasHandler(const std::wstring &scheme)
{
    return shell->call({}, scheme);
}

ShellAnswer openWithScheme(const std::wstring &address, const std::wstring &scheme)
{
    return shell->call(address, scheme);
}

} // namespace koriv::win32

class TestWindowsLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init() { shell = new Shell; }
    void cleanup()
    {
        shell->release();
        delete shell;
        shell = nullptr;
    }

    void shellAnswerReachesTheCallersThread_data();
    void shellAnswerReachesTheCallersThread();
    void launchHandsTheAddressOverWhole();
    void comFailureEndsTheFutureWithAnError();
    void shellThatGivesNoAnswerInTimeMeansFalse();
};

void TestWindowsLauncher::shellAnswerReachesTheCallersThread_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("answer");

    QTest::newRow("https, handled") << "https://meet.koriv.example/a b" << "https" << true;
    QTest::newRow("mailto, not handled") << "mailto:a@koriv.example" << "mailto" << false;
    // No recognisable scheme: the shell is asked with none, and says no.
    QTest::newRow("leading blank") << " https://koriv.example" << "" << false;
    QTest::newRow("no scheme") << "koriv.example" << "" << false;
}

void TestWindowsLauncher::shellAnswerReachesTheCallersThread()
{
    QFETCH(QString, address);
    QFETCH(QString, scheme);
    QFETCH(bool, answer);

    WindowsUrlLauncher launcher;
    // The launcher waits for its workers when it ends: free them first.
    const auto release = qScopeGuard([] { shell->release(); });
    shell->answer.value = answer;
    shell->holding = true;
    const auto settled = watch(launcher.canLaunch(address));
    // The call returned while the shell still holds its answer.
    QTRY_COMPARE(shell->snapshot(shell->threads).size(), 1);
    QVERIFY(!settled->done);
    QCOMPARE(shell->snapshot(shell->schemes).first(), scheme.toStdWString());
    QVERIFY(shell->snapshot(shell->threads).first() != QThread::currentThread());

    shell->release();
    QTRY_VERIFY(settled->done);
    QCOMPARE(settled->value, std::optional<bool>(answer));
    QCOMPARE(settled->thread, QThread::currentThread());
}

void TestWindowsLauncher::launchHandsTheAddressOverWhole()
{
    WindowsUrlLauncher launcher;
    shell->answer.value = true;
    const QString address = QStringLiteral("https://www.facebook.com/people/Vivevoz-Koriv-D%C3%A9fense/1?a=1&b=2");
    const auto settled = watch(launcher.launch(address, LaunchOptions::forAddress(address)));
    QTRY_VERIFY(settled->done);
    QCOMPARE(settled->value, std::optional<bool>(true));
    QCOMPARE(shell->addresses, QList<std::wstring>{address.toStdWString()});
    QCOMPARE(shell->schemes, QList<std::wstring>{L"https"});
}

void TestWindowsLauncher::comFailureEndsTheFutureWithAnError()
{
    WindowsUrlLauncher launcher;
    shell->answer = {false, "Cannot initialise COM: HRESULT 0x80010106"};
    const auto settled = watch(launcher.launch(QStringLiteral("https://koriv.example"), {}));
    QTest::ignoreMessage(QtWarningMsg, "Cannot initialise COM: HRESULT 0x80010106");
    QTRY_VERIFY(settled->done);
    QVERIFY(!settled->value);
    QCOMPARE(settled->error, QStringLiteral("Cannot initialise COM: HRESULT 0x80010106"));
}

void TestWindowsLauncher::shellThatGivesNoAnswerInTimeMeansFalse()
{
    WindowsUrlLauncher launcher(50ms);
    // The launcher waits for its workers when it ends: free them first.
    const auto release = qScopeGuard([] { shell->release(); });
    shell->answer.value = true;
    shell->holding = true;
    const auto settled = watch(launcher.canLaunch(QStringLiteral("https://koriv.example")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no answer for scheme https"));
    QTRY_VERIFY(settled->done);
    QCOMPARE(settled->value, std::optional<bool>(false));
}

QTEST_GUILESS_MAIN(TestWindowsLauncher)
#include "tst_windowslauncher.moc"
