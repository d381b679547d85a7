// The portal started with display settings Qt cannot start on: one line that
// names what is wrong and says what to set, then exit code 1; never Qt's
// abort. Settings Qt can start on still open the window.

#include "LiveXServer.h"
#include "app/DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Two of the tests run the real portal executable as a child process and judge it by its error
// output, exit code or window. The third makes the display check inside the test process, which is
// why cleanup() has to put the environment back.
class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void refusedSettingEndsWithOneClearLine_data();
    void refusedSettingEndsWithOneClearLine();
    void workableSettingShowsTheWindow_data();
    void workableSettingShowsTheWindow();
    void otherPlatformPassesTheCheck_data();
    void otherPlatformPassesTheCheck();

    void cleanup();

private:
    QProcessEnvironment portalEnvironment() const;

    // One server serves all the rows; its display name is known only once start() has succeeded.
    LiveXServer m_x;
    // Copied when the test object is built, before a row changes the environment. Rows start from
    // this copy and cleanup() restores from it.
    QProcessEnvironment m_startEnvironment = QProcessEnvironment::systemEnvironment();
};

namespace {

// Stands in a row for the test's own X server, such as ":12".
const QString live = QStringLiteral("{live}");

// The variables cleared for each row and restored after it. A setting added to the rows has to be
// listed here too, or its value from the surrounding session would leak in. XDG_SESSION_TYPE has
// no column and so stays unset.
const char *const settingNames[] = {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};

// portalEnvironment() fetches these columns by name, so each data function whose test uses it has
// to call this first. Row values follow the same order.
void addSettingColumns()
{
    QTest::addColumn<QString>("display");   // empty: unset
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<QString>("wayland");   // WAYLAND_DISPLAY; empty: unset
}

} // namespace

void TestNoDisplay::initTestCase()
{
    // No server listens on display 93 in the test environment.
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X93")))
        QSKIP("an X server runs on display 93");
    QVERIFY2(m_x.start(), qPrintable(m_x.errorString()));
}

// The settings of the current row, on an environment without any of its own.
QProcessEnvironment TestNoDisplay::portalEnvironment() const
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QString, wayland);
    QProcessEnvironment env = m_startEnvironment;
    for (const char *name : settingNames)
        env.remove(QString::fromLatin1(name));
    // An empty value leaves the variable removed rather than set to nothing. The copy is needed
    // because replace() changes its string in place: with the server on ":12", "{live}.7" becomes
    // ":12.7".
    const auto set = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            env.insert(QString::fromLatin1(name), QString(value).replace(live, m_x.display()));
    };
    set("DISPLAY", display);
    set("QT_QPA_PLATFORM", platform);
    set("WAYLAND_DISPLAY", wayland);
    return env;
}

void TestNoDisplay::refusedSettingEndsWithOneClearLine_data()
{
    addSettingColumns();
    QTest::addColumn<QString>("named");   // what the line must name
    QTest::addColumn<QString>("advice");  // what it must say to set

    const QString setDisplay = QStringLiteral("Définissez DISPLAY");
    const QString setPlatform = QStringLiteral("QT_QPA_PLATFORM");
    QTest::newRow("no DISPLAY") << "" << "" << "" << "DISPLAY n'est pas définie" << setDisplay;
    QTest::newRow("dead display") << ":93" << "" << "" << "« :93 »" << setDisplay;
    QTest::newRow("dead display on a host")
            << "localhost:93.0" << "" << "" << "« localhost:93.0 »" << setDisplay;
    QTest::newRow("malformed") << "not a display" << "" << "" << "« not a display »" << setDisplay;
    QTest::newRow("xcb asked for") << ":93" << "xcb" << "" << "« :93 »" << setDisplay;
    // The server has one screen, number 0. This row is far beyond it and the next is the first
    // number that is out of range.
    QTest::newRow("screen the server lacks")
            << live + ".7" << "" << "" << "« " + live + ".7 » n'a pas d'écran 7" << setDisplay;
    QTest::newRow("one screen past the last")
            << live + ".1" << "" << "" << "« " + live + ".1 » n'a pas d'écran 1" << setDisplay;
    QTest::newRow("Wayland session without DISPLAY")
            << "" << "" << "wayland-0" << "Wayland" << setDisplay;
    // The display works here, so the platform is at fault and the advice changes to
    // QT_QPA_PLATFORM.
    QTest::newRow("wayland asked for") << live << "wayland" << "" << "« wayland »" << setPlatform;
    QTest::newRow("unknown platform") << live << "bogus" << "" << "« bogus »" << setPlatform;
    QTest::newRow("no platform of a list")
            << live << "wayland;bogus" << "" << "« wayland;bogus »" << setPlatform;
    // The list does hold a platform that could work with a better display, so the line blames the
    // display and not the list.
    QTest::newRow("wayland then xcb on a dead display")
            << ":93" << "wayland;xcb" << "" << "« :93 »" << setDisplay;
}

void TestNoDisplay::refusedSettingEndsWithOneClearLine()
{
    QFETCH(QString, named);
    QFETCH(QString, advice);
    // Two rows expect the live display in the message, and its number is known only at run time.
    named.replace(live, m_x.display());

    // A fresh working directory, where a core file would land.
    QTemporaryDir workDir;
    QVERIFY(workDir.isValid());
    QProcess portal;
    portal.setProcessEnvironment(portalEnvironment());
    portal.setWorkingDirectory(workDir.path());
    portal.start(QStringLiteral(KORIV_PORTAL_EXECUTABLE), {});
    // A portal that wrongly opened its window would keep running, and this limit turns that into a
    // failure.
    QVERIFY2(portal.waitForFinished(60000), "the portal did not end");

    const QString stdErr = QString::fromLocal8Bit(portal.readAllStandardError());
    // An abort counts as a crash exit, and the exit code means something only after a normal one.
    QVERIFY2(portal.exitStatus() == QProcess::NormalExit, qPrintable(stdErr));
    QCOMPARE(portal.exitCode(), 1);
    // Dropping empty parts keeps the final newline from counting as a second line.
    const QStringList lines = stdErr.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("Vivevoz KORIV : ")), qPrintable(stdErr));
    QVERIFY2(lines.first().contains(named), qPrintable(stdErr));
    QVERIFY2(lines.first().contains(advice), qPrintable(stdErr));
    QVERIFY(QDir(workDir.path()).isEmpty());
}

void TestNoDisplay::workableSettingShowsTheWindow_data()
{
    addSettingColumns();
    QTest::newRow("the display alone") << live << "" << "";
    QTest::newRow("screen 0") << live + ".0" << "" << "";
    QTest::newRow("xcb asked for") << live << "xcb" << "";
    QTest::newRow("xcb in upper case") << live << "XCB" << "";
    QTest::newRow("xcb with an option") << live << "xcb:nograb" << "";
    // In a list, a platform that cannot start is passed over for the next one.
    QTest::newRow("wayland then xcb") << live << "wayland;xcb" << "";
    QTest::newRow("unknown then xcb") << live << "bogus;xcb" << "";
    // With a working DISPLAY, a Wayland session does not stop the window from appearing on the X
    // server.
    QTest::newRow("Wayland session with DISPLAY") << live << "" << "wayland-0";
}

void TestNoDisplay::workableSettingShowsTheWindow()
{
    QProcess portal;
    portal.setProcessEnvironment(portalEnvironment());
    portal.start(QStringLiteral(KORIV_PORTAL_EXECUTABLE), {});
    QVERIFY(portal.waitForStarted());

    // The wait also ends when the process stops, so an early exit does not cost the full 30
    // seconds. The next check tells the two outcomes apart and prints what the portal wrote.
    QTRY_VERIFY2_WITH_TIMEOUT(m_x.showsWindow(portal.processId(), QStringLiteral("Vivevoz KORIV"))
                                      || portal.state() == QProcess::NotRunning,
                              "no window", 30000);
    QVERIFY2(portal.state() == QProcess::Running,
             qPrintable(QString::fromLocal8Bit(portal.readAllStandardError())));
    portal.terminate();
    QVERIFY(portal.waitForFinished(10000));
}

// No row names the live server: these platforms must pass with no display, or with a dead one
// earlier in the list.
void TestNoDisplay::otherPlatformPassesTheCheck_data()
{
    addSettingColumns();
    QTest::newRow("offscreen") << "" << "offscreen" << "";
    QTest::newRow("minimal") << "" << "minimal" << "";
    QTest::newRow("mixed case") << "" << "Offscreen" << "";
    QTest::newRow("with an option") << "" << "minimal:enable_fonts" << "";
    QTest::newRow("after a dead display") << ":93" << "xcb;offscreen" << "";
    QTest::newRow("after a missing platform") << "" << "wayland;offscreen" << "";
    QTest::newRow("in a Wayland session") << "" << "offscreen" << "wayland-0";
}

// Qt starts these without a display; the check, made in this process, must
// let them through.
void TestNoDisplay::otherPlatformPassesTheCheck()
{
    // The check takes no arguments, so the row's settings are copied into this process's own
    // environment before it is constructed. contains() separates a variable that is unset from one
    // that is set but empty.
    const QProcessEnvironment env = portalEnvironment();
    for (const char *name : settingNames) {
        const QString value = env.value(QString::fromLatin1(name));
        if (env.contains(QString::fromLatin1(name)))
            qputenv(name, value.toLocal8Bit());
        else
            qunsetenv(name);
    }
    const koriv::DisplayCheck check;
    QCOMPARE(check.failureMessage(), QString());
}

// Qt Test calls this after each row, also a failed one, so settings made with qputenv() do not
// reach the next.
void TestNoDisplay::cleanup()
{
    const QProcessEnvironment &env = m_startEnvironment;
    for (const char *name : settingNames) {
        if (env.contains(QString::fromLatin1(name)))
            qputenv(name, env.value(QString::fromLatin1(name)).toLocal8Bit());
        else
            qunsetenv(name);
    }
}

// Without a GUI application the test process loads no platform plugin and needs no display of its
// own.
QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
