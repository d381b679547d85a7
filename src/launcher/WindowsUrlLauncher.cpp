#include "WindowsUrlLauncher.h"

#include "LauncherAnswer.h"
#include "LauncherError.h"
#include "LauncherLog.h"

#include <QPromise>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace koriv {

WindowsUrlLauncher::WindowsUrlLauncher(std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_workers(4)
    , m_timeout(timeout)
{
}

// m_workers ends first: it drops queued work and waits for running work, which
// posts to this object.
WindowsUrlLauncher::~WindowsUrlLauncher() = default;

QFuture<bool> WindowsUrlLauncher::canLaunch(const QString &address)
{
    // QUrl leaves the scheme empty when there is none or it is malformed:
    // such an address names no handler.
    const QString scheme = QUrl(address).scheme();
    return runOnWorker(QStringLiteral("scheme ") + scheme, [this, scheme](auto done) {
        m_workers.schemeHasHandler(scheme.toStdWString(), std::move(done));
    });
}

QFuture<bool> WindowsUrlLauncher::launch(const QString &address, const LaunchOptions &options)
{
    // The shell always opens the scheme's default handler; no option changes that.
    Q_UNUSED(options);
    const QString scheme = QUrl(address).scheme();
    return runOnWorker(address, [this, address, scheme](auto done) {
        m_workers.openWithScheme(address.toStdWString(), scheme.toStdWString(), std::move(done));
    });
}

QFuture<bool> WindowsUrlLauncher::runOnWorker(const QString &what, Work work)
{
    auto answer = std::make_shared<LauncherAnswer>();
    QTimer::singleShot(m_timeout, this, [answer, what, timeout = m_timeout] {
        if (answer->isGiven())
            return;
        qCWarning(lcLauncher).noquote() << "The shell gave no answer for" << what << "within"
                                        << timeout.count() << "ms";
        answer->give(false);
    });
    work([this, answer, what](win32::ShellAnswer outcome) {
        // Answered from this object's thread, never from the worker.
        QMetaObject::invokeMethod(
                this,
                [answer, what, outcome = std::move(outcome)] {
                    if (!outcome.error.empty()) {
                        const QString error = QString::fromStdString(outcome.error);
                        qCWarning(lcLauncher).noquote() << error;
                        answer->fail(error);
                        return;
                    }
                    if (outcome.systemError != 0)
                        qCWarning(lcLauncher).noquote() << "The shell did not open" << what
                                                        << "- error" << outcome.systemError;
                    answer->give(outcome.value);
                },
                Qt::QueuedConnection);
    });
    return answer->future();
}

} // namespace koriv
