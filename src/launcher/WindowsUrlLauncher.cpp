#include "WindowsUrlLauncher.h"

#include "LauncherError.h"

#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace koriv {

namespace {

Q_LOGGING_CATEGORY(lcLauncher, "koriv.launcher")

// The promise of one operation. The first answer wins: a worker that answers
// after its operation timed out changes nothing. Used on the launcher's
// thread only.
class Answer
{
public:
    Answer() { m_promise.start(); }

    QFuture<bool> future() { return m_promise.future(); }
    bool isGiven() const { return m_given; }

    void give(bool value)
    {
        if (std::exchange(m_given, true))
            return;
        m_promise.addResult(value);
        m_promise.finish();
    }

    void fail(const QString &message)
    {
        if (std::exchange(m_given, true))
            return;
        m_promise.setException(std::make_exception_ptr(LauncherError(message)));
        m_promise.finish();
    }

private:
    QPromise<bool> m_promise;
    bool m_given = false;
};

} // namespace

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
    auto answer = std::make_shared<Answer>();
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
