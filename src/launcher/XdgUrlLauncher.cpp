#include "XdgUrlLauncher.h"

#include "DetachableProcess.h"
#include "LauncherAnswer.h"
#include "LauncherError.h"
#include "LauncherLog.h"

#include <QProcess>
#include <QPromise>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>

namespace koriv {

namespace {

std::atomic<int> helpers{0};

using AnswerPtr = std::shared_ptr<LauncherAnswer>;

// Counts a helper for as long as `object` lives.
void countWhileAlive(QObject *object)
{
    ++helpers;
    QObject::connect(object, &QObject::destroyed, [] { --helpers; });
}

// Whether another helper may start; when not, fails `answer`.
bool roomForHelper(const AnswerPtr &answer)
{
    if (helpers < XdgUrlLauncher::maxRunningHelpers)
        return true;
    const QString message = QStringLiteral("Cannot start another helper: %1 are still running")
                                    .arg(XdgUrlLauncher::maxRunningHelpers);
    qCWarning(lcLauncher).noquote() << message;
    answer->fail(message);
    return false;
}

QString cannotRun(const QString &program, const QString &reason)
{
    const QString message = QStringLiteral("Cannot run %1 (is xdg-utils installed?): %2").arg(program, reason);
    qCWarning(lcLauncher).noquote() << message;
    return message;
}

// A query helper process that fails `answer` when it cannot start and
// deletes itself when it ends.
QProcess *newQueryHelper(const AnswerPtr &answer)
{
    auto *process = new QProcess;
    countWhileAlive(process);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, answer](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return; // the other errors are followed by finished()
                         answer->fail(cannotRun(process->program(), process->errorString()));
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return process;
}

QString openFailureReason(int exitCode)
{
    switch (exitCode) {
    case 1: return QStringLiteral("the address was refused");
    case 2: return QStringLiteral("the file does not exist");
    case 3: return QStringLiteral("no handler is registered");
    case 4: return QStringLiteral("the handler failed");
    default: return QStringLiteral("exit code %1").arg(exitCode);
    }
}

} // namespace

XdgUrlLauncher::XdgUrlLauncher(std::chrono::milliseconds queryTimeout,
                               std::chrono::milliseconds openTimeout, QObject *parent)
    : QObject(parent)
    , m_queryTimeout(queryTimeout)
    , m_openTimeout(openTimeout)
{
}

QFuture<bool> XdgUrlLauncher::canLaunch(const QString &address)
{
    auto answer = std::make_shared<LauncherAnswer>();
    // QUrl leaves the scheme empty when there is none or it is malformed
    // (" https://x", "1http://x"): such an address names no handler, so the
    // answer is false without asking the system.
    const QString scheme = QUrl(address).scheme();
    // Everything runs from the event loop, so the future never finishes
    // inside this call.
    QMetaObject::invokeMethod(this, [answer, scheme, timeout = m_queryTimeout] {
        if (scheme.isEmpty()) {
            answer->give(false);
            return;
        }
        if (!roomForHelper(answer))
            return;
        QProcess *process = newQueryHelper(answer);
        QObject::connect(process, &QProcess::finished, process,
                         [process, answer](int exitCode, QProcess::ExitStatus status) {
                             const QByteArray handler = process->readAllStandardOutput().trimmed();
                             answer->give(status == QProcess::NormalExit && exitCode == 0
                                          && !handler.isEmpty());
                         });
        QTimer::singleShot(timeout, process, [process, answer, scheme, timeout] {
            if (answer->isGiven())
                return;
            qCWarning(lcLauncher) << "xdg-mime gave no answer for scheme" << scheme
                                  << "within" << timeout.count() << "ms";
            answer->give(false);
            process->kill(); // a query has no side effects; finished() deletes it
        });
        process->start(QStringLiteral("xdg-mime"),
                       {QStringLiteral("query"), QStringLiteral("default"),
                        QStringLiteral("x-scheme-handler/") + scheme});
    }, Qt::QueuedConnection);
    return answer->future();
}

QFuture<bool> XdgUrlLauncher::launch(const QString &address, const LaunchOptions &options)
{
    // xdg-open always opens the system's default handler; no option changes that.
    Q_UNUSED(options);
    auto answer = std::make_shared<LauncherAnswer>();
    QMetaObject::invokeMethod(this, [answer, address, timeout = m_openTimeout] {
        if (!roomForHelper(answer))
            return;
        // It may never end: in generic mode xdg-open runs the browser in the
        // foreground. Past the time limit it is let go, never killed, so that
        // the user's browser does not go with it.
        auto *process = new DetachableProcess;
        countWhileAlive(process);
        QObject::connect(process, &DetachableProcess::finished, process,
                         [process, answer, address](int exitCode, QProcess::ExitStatus status) {
                             process->deleteLater();
                             if (answer->isGiven())
                                 return;
                             const bool opened = status == QProcess::NormalExit && exitCode == 0;
                             if (!opened) {
                                 qCWarning(lcLauncher).noquote()
                                         << "xdg-open did not open" << address << "-"
                                         << (status == QProcess::NormalExit
                                                     ? openFailureReason(exitCode)
                                                     : QStringLiteral("it crashed"));
                             }
                             answer->give(opened);
                         });
        QTimer::singleShot(timeout, process, [process, answer, address, timeout] {
            if (answer->isGiven())
                return;
            qCWarning(lcLauncher).noquote() << "xdg-open still running for" << address << "after"
                                            << timeout.count() << "ms; letting it go";
            answer->give(false);
            process->release();
        });
        // The address is one argument, never parsed by a shell.
        if (!process->start(QStringLiteral("xdg-open"), QStringList{address})) {
            answer->fail(cannotRun(QStringLiteral("xdg-open"), process->errorString()));
            delete process;
        }
    }, Qt::QueuedConnection);
    return answer->future();
}

} // namespace koriv
