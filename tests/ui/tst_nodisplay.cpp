// The portal started where no X display can be reached: one line that names
// the display and says to set DISPLAY, then exit code 1; never Qt's abort.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void unreachableDisplayEndsWithOneClearLine_data();
    void unreachableDisplayEndsWithOneClearLine();
};

void TestNoDisplay::unreachableDisplayEndsWithOneClearLine_data()
{
    QTest::addColumn<QString>("display");  // empty: unset
    QTest::addColumn<QString>("platform");  // empty: unset
    QTest::addColumn<QString>("named");     // what the line must name

    // No server listens on display 93 in the test environment (checked below).
    QTest::newRow("no DISPLAY") << "" << "" << "DISPLAY n'est pas définie";
    QTest::newRow("dead display") << ":93" << "" << "« :93 »";
    QTest::newRow("dead display on a host") << "localhost:93.0" << "" << "« localhost:93.0 »";
    QTest::newRow("malformed") << "not a display" << "" << "« not a display »";
    QTest::newRow("xcb asked for") << ":93" << "xcb" << "« :93 »";
}

void TestNoDisplay::unreachableDisplayEndsWithOneClearLine()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QString, named);
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X93")))
        QSKIP("an X server runs on display 93");

    // A fresh working directory, where a core file would land.
    QTemporaryDir workDir;
    QVERIFY(workDir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);

    QProcess portal;
    portal.setProcessEnvironment(env);
    portal.setWorkingDirectory(workDir.path());
    portal.start(QStringLiteral(KORIV_PORTAL_EXECUTABLE), {});
    QVERIFY2(portal.waitForFinished(60000), "the portal did not end");

    const QString stdErr = QString::fromLocal8Bit(portal.readAllStandardError());
    QCOMPARE(portal.exitStatus(), QProcess::NormalExit);
    QCOMPARE(portal.exitCode(), 1);
    const QStringList lines = stdErr.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(named), qPrintable(stdErr));
    QVERIFY2(lines.first().contains(QStringLiteral("Définissez DISPLAY")), qPrintable(stdErr));
    QVERIFY(QDir(workDir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
