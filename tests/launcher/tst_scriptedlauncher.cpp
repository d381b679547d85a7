// The scripted launcher other tests rely on: per-address answers, defaults,
// answers only from the event loop, and a faithful call record.

#include "support/ScriptedUrlLauncher.h"

#include "launcher/LauncherError.h"

#include <QSignalSpy>
#include <QTest>

using namespace koriv;
using Outcome = ScriptedUrlLauncher::Outcome;
using Call = ScriptedUrlLauncher::Call;

// The macro has to stand at global scope, so it comes before the unnamed namespace. Call::Op is a
// column type of the data table below, and addColumn and QFETCH look its metatype up.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Call::Op)

namespace {

// Lets a data row pick the operation. Any op other than CanLaunch goes to launch, with the options
// made for that address.
QFuture<bool> call(ScriptedUrlLauncher &launcher, Call::Op op, const QString &address)
{
    return op == Call::CanLaunch ? launcher.canLaunch(address)
                                 : launcher.launch(address, LaunchOptions::forAddress(address));
}

// The result of a finished future as text: "true", "false" or "error: <text>".
QString outcomeText(const QFuture<bool> &future)
{
    // result() rethrows the exception a future ended with, which is how a scripted Error gets
    // here. On a pending future it would block this thread, the one whose event loop delivers the
    // answer, so wait for isFinished() first.
    try {
        return future.result() ? QStringLiteral("true") : QStringLiteral("false");
    } catch (const LauncherError &error) {
        return QStringLiteral("error: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

class ScriptedLauncherTest : public QObject
{
    Q_OBJECT

private slots:
    void answersAsScripted_data();
    void answersAsScripted();
    void recordsEveryCall();
    void neverAnswerLeavesFuturesPending();
};

void ScriptedLauncherTest::answersAsScripted_data()
{
    // Column names and types must match the QFETCH lines of answersAsScripted(), which runs once
    // per row.
    QTest::addColumn<Call::Op>("op");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("expected");

    // Scripted below: canLaunch "a:x" False, launch "a:x" Error "refused",
    // launch "b:y" Error without text; launch's default is False.
    QTest::newRow("scripted false") << Call::CanLaunch << "a:x" << 0 << "false";
    QTest::newRow("scripted error") << Call::Launch << "a:x" << 0 << "error: refused";
    QTest::newRow("error without text") << Call::Launch << "b:y" << 0 << "error: scripted launcher error";
    // "b:y" is scripted for launch only, so canLaunch falls back to its default, which the test
    // leaves untouched: true.
    QTest::newRow("script is per operation") << Call::CanLaunch << "b:y" << 0 << "true";
    QTest::newRow("default true") << Call::CanLaunch << "c:z" << 0 << "true";
    QTest::newRow("default changed") << Call::Launch << "c:z" << 0 << "false";
    // Same script as the first row, answered after 50 ms instead of 0: the delay must not change
    // the result.
    QTest::newRow("delayed") << Call::CanLaunch << "a:x" << 50 << "false";
}

void ScriptedLauncherTest::answersAsScripted()
{
    QFETCH(Call::Op, op);
    QFETCH(QString, address);
    QFETCH(int, delayMs);
    QFETCH(QString, expected);
    // A new launcher for each row, so that scripts, default and delay don't carry over.
    ScriptedUrlLauncher launcher;
    launcher.script(Call::CanLaunch, QStringLiteral("a:x"), Outcome::False);
    launcher.script(Call::Launch, QStringLiteral("a:x"), Outcome::Error, QStringLiteral("refused"));
    launcher.script(Call::Launch, QStringLiteral("b:y"), Outcome::Error);
    launcher.setDefault(Call::Launch, Outcome::False);
    launcher.setDelay(delayMs);

    const QFuture<bool> future = call(launcher, op, address);

    // No event loop has run since the call, so the future must be pending even with a delay of 0.
    // QTRY_VERIFY then processes events until the answer arrives.
    QVERIFY(!future.isFinished());
    QTRY_VERIFY(future.isFinished());
    QCOMPARE(outcomeText(future), expected);
}

void ScriptedLauncherTest::recordsEveryCall()
{
    ScriptedUrlLauncher launcher;
    QSignalSpy called(&launcher, &ScriptedUrlLauncher::called);
    LaunchOptions options;
    options.headers.insert(QStringLiteral("X-Test"), QStringLiteral("1"));

    // Both futures are dropped and no events are processed before the checks, so signal and record
    // must come from the calls themselves, not from their answers.
    launcher.canLaunch(QStringLiteral("https://a.test/"));
    launcher.launch(QStringLiteral("https://a.test/"), options);

    QCOMPARE(called.count(), 2);
    // In call order; canLaunch takes no options, hence nullopt.
    const QList<Call> expected{{Call::CanLaunch, QStringLiteral("https://a.test/"), std::nullopt},
                               {Call::Launch, QStringLiteral("https://a.test/"), options}};
    QCOMPARE(launcher.calls(), expected);
}

void ScriptedLauncherTest::neverAnswerLeavesFuturesPending()
{
    ScriptedUrlLauncher silent;
    silent.setNeverAnswer(true);
    ScriptedUrlLauncher answering;

    // The silent launcher is asked first, so an answer wrongly queued for it would not be due
    // after the other's.
    const QFuture<bool> pending = silent.launch(QStringLiteral("https://a.test/"), {});
    const QFuture<bool> answered = answering.launch(QStringLiteral("https://a.test/"), {});

    // By the time the answering launcher has answered, the silent one would have too.
    QTRY_VERIFY(answered.isFinished());
    QVERIFY(!pending.isFinished());
    // A call that gets no answer is still recorded.
    QCOMPARE(silent.calls().size(), 1);
}

QTEST_GUILESS_MAIN(ScriptedLauncherTest)
#include "tst_scriptedlauncher.moc"
