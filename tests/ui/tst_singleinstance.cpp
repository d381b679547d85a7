// One portal per session and display: the key each display gets, and, on a
// local socket, a later claim bringing the first one's window forward, a
// crashed portal's socket taken over, and other displays left apart.

#include "ui/SingleInstance.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace koriv;

namespace {

// What lies at the key's path before the claim under test; the plain file stands apart from the
// socket because a connection attempt meets a different kind of entry there.
enum class Leftover { Nothing, CrashedSocket, PlainFile };
enum class Shown { Normal, Minimised, Behind };

#ifdef Q_OS_UNIX
// Claims `key` on a thread of its own, as another process would, so that the
// first claim's answer is not held up by this thread waiting for it.
bool claimElsewhere(const QString &key)
{
    std::atomic<bool> first = true;
    // The SingleInstance is a temporary, destroyed at the end of this statement. A claim that
    // comes out first is therefore given up again before the thread ends, and the key is free for
    // whoever claims next.
    QThread *thread = QThread::create([&] { first = SingleInstance(key).isFirst(); });
    thread->start();
    // wait(10) returns false on each timeout, so this thread handles its events between waits. One
    // unbounded wait would leave the events of a first instance living here unhandled.
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    delete thread;
    return first;
}

// A socket bound at `path` that nothing listens on: what a killed portal leaves.
bool leaveCrashedSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    // The check above keeps the name strictly shorter than sun_path and the address was zeroed, so
    // the copied bytes are followed by a null.
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // bind() creates the file and closing the descriptor does not remove it. With no listen(), a
    // connection to it is refused, which sets it apart from a running portal.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}
#endif

} // namespace

Q_DECLARE_METATYPE(Leftover)
Q_DECLARE_METATYPE(Shown)

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void keyFollowsTheDisplay_data();
    void keyFollowsTheDisplay();
#ifdef Q_OS_UNIX
    void laterStartBringsTheFirstForward_data();
    void laterStartBringsTheFirstForward();
    void leftoverOfACrashIsTakenOver_data();
    void leftoverOfACrashIsTakenOver();
    void otherDisplaysAndNoDisplayRunApart();
#endif

private:
    // Shared by all the tests and rows of this object, so files can outlast a row. Each test uses
    // display numbers of its own: 1, then 2, then 3 and 4.
    QTemporaryDir m_runtime;
};

void TestSingleInstance::keyFollowsTheDisplay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("key");

    const QString run = QStringLiteral("/run/user/1000");
    // The runtime directory, "/koriv-portal-", the window system and the display name, with the
    // colon turned into an underscore: ":0" ends as "x11_0".
    QTest::newRow("X11") << "xcb" << ":0" << "" << run << "/run/user/1000/koriv-portal-x11_0";
    QTest::newRow("X11, another display") << "xcb" << ":331" << "" << run << "/run/user/1000/koriv-portal-x11_331";
    // The screen number is dropped, so ":331.0" and ":331" share one key and count as one display.
    QTest::newRow("X11, a screen of it") << "xcb" << ":331.0" << "" << run << "/run/user/1000/koriv-portal-x11_331";
    QTest::newRow("X11 through ssh") << "xcb" << "localhost:10.0" << "" << run
                                     << "/run/user/1000/koriv-portal-x11localhost_10";
    // Slashes become underscores, which keeps the key a single file name in the runtime directory.
    // The dot in "org.x" stays: only the screen part after the colon is cut.
    QTest::newRow("X11, a slash in the name") << "xcb" << "/tmp/launch-x/org.x:0" << "" << run
                                              << "/run/user/1000/koriv-portal-x11_tmp_launch-x_org.x_0";
    QTest::newRow("X11, no display") << "xcb" << "" << "" << run << "";
    // The X11 display is set here as well, but the platform decides which of the two names enters
    // the key.
    QTest::newRow("Wayland") << "wayland" << ":0" << "wayland-1" << run << "/run/user/1000/koriv-portal-waylandwayland-1";
    QTest::newRow("Wayland, its default") << "wayland-egl" << "" << "" << run
                                          << "/run/user/1000/koriv-portal-waylandwayland-0";
    // Without a directory to hold the socket the expected key is empty, and an empty key means
    // that every start runs.
    QTest::newRow("no runtime directory") << "xcb" << ":0" << "" << "" << "";
    QTest::newRow("offscreen") << "offscreen" << ":0" << "wayland-0" << run << "";
    QTest::newRow("Windows") << "windows" << "" << "" << "" << "KORIV.VivevozKORIV";
}

void TestSingleInstance::keyFollowsTheDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(QString, runtime);
    QFETCH(QString, key);
    QCOMPARE(instanceKey(platform, x11, wayland, runtime), key);
}

#ifdef Q_OS_UNIX
void TestSingleInstance::laterStartBringsTheFirstForward_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::newRow("shown") << Shown::Normal;
    QTest::newRow("minimised") << Shown::Minimised;
    QTest::newRow("behind another window") << Shown::Behind;
}

void TestSingleInstance::laterStartBringsTheFirstForward()
{
    QFETCH(Shown, shown);
    const QString key = m_runtime.filePath(QStringLiteral("koriv-portal-x11_1"));
    SingleInstance first(key);
    QVERIFY(first.isFirst());
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    first.serve(&window);
    QWidget other;
    if (shown == Shown::Minimised)
        window.showMinimized();
    if (shown == Shown::Behind) {
        other.show();
        other.activateWindow();
        // Waits until the other window really is active; otherwise the check for the first window
        // below could pass before anything had brought it forward.
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }

    QVERIFY(!claimElsewhere(key));
    // Activation comes back through the window system some time after the request, hence a check
    // that retries.
    QTRY_VERIFY(window.isActiveWindow());
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    QVERIFY(window.isVisible());
    // And again: the first keeps answering.
    QVERIFY(!claimElsewhere(key));
}

void TestSingleInstance::leftoverOfACrashIsTakenOver_data()
{
    QTest::addColumn<Leftover>("leftover");
    QTest::newRow("nothing") << Leftover::Nothing;
    QTest::newRow("a crashed portal's socket") << Leftover::CrashedSocket;
    QTest::newRow("a plain file") << Leftover::PlainFile;
}

void TestSingleInstance::leftoverOfACrashIsTakenOver()
{
    QFETCH(Leftover, leftover);
    const QString key = m_runtime.filePath(QStringLiteral("koriv-portal-x11_2"));
    // The rows share this path, so whatever an earlier row left is removed before this row sets up
    // its own leftover.
    QFile::remove(key);
    if (leftover == Leftover::CrashedSocket)
        QVERIFY(leaveCrashedSocket(key));
    if (leftover == Leftover::PlainFile) {
        QFile file(key);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::exists(key) == (leftover != Leftover::Nothing));

    auto first = std::make_unique<SingleInstance>(key);
    QVERIFY(first->isFirst());
    // It listens now: a later start finds it.
    QVERIFY(!claimElsewhere(key));
    // Ends the first claim in mid-test, which is why it is held by pointer. The next claim must
    // then succeed, so a normal end may not leave the key taken.
    first.reset();
    QVERIFY(claimElsewhere(key));
}

void TestSingleInstance::otherDisplaysAndNoDisplayRunApart()
{
    SingleInstance one(m_runtime.filePath(QStringLiteral("koriv-portal-x11_3")));
    QVERIFY(one.isFirst());
    QVERIFY(claimElsewhere(m_runtime.filePath(QStringLiteral("koriv-portal-x11_4"))));
    QVERIFY(!claimElsewhere(m_runtime.filePath(QStringLiteral("koriv-portal-x11_3"))));
    // No display of its own: every start runs.
    SingleInstance alone(QString{});
    QVERIFY(alone.isFirst());
    QVERIFY(claimElsewhere(QString{}));
}
#endif

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
