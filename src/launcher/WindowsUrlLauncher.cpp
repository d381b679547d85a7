#include "WindowsUrlLauncher.h"

#include "LauncherError.h"

#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>
#include <QUrl>

#include <qt_windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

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

// COM, initialised the way the shell asks, for the span of one operation on
// a worker thread.
class ComScope
{
public:
    ComScope()
        : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ~ComScope()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;

    bool ok() const { return SUCCEEDED(m_result); }
    QString failure() const
    {
        return QStringLiteral("Cannot initialise COM: HRESULT 0x%1")
                .arg(quint32(m_result), 8, 16, QLatin1Char('0'));
    }

private:
    HRESULT m_result;
};

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

} // namespace

WindowsUrlLauncher::WindowsUrlLauncher(std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_timeout(timeout)
{
    // A few workers, so that one shell call stuck for seconds does not hold up the others.
    m_workers.setMaxThreadCount(4);
}

WindowsUrlLauncher::~WindowsUrlLauncher()
{
    // Workers still running post to this object, so they must end first.
    m_workers.clear();
    m_workers.waitForDone();
}

QFuture<bool> WindowsUrlLauncher::canLaunch(const QString &address)
{
    // QUrl leaves the scheme empty when there is none or it is malformed:
    // such an address names no handler.
    const QString scheme = QUrl(address).scheme();
    return runOnWorker(QStringLiteral("scheme ") + scheme, [scheme]() -> Outcome {
        if (scheme.isEmpty())
            return {false, {}};
        const ComScope com;
        if (!com.ok())
            return {false, com.failure()};
        DWORD size = 0;
        const HRESULT result = AssocQueryStringW(ASSOCF_IS_PROTOCOL, ASSOCSTR_COMMAND, wide(scheme),
                                                 L"open", nullptr, &size);
        return {(result == S_OK || result == S_FALSE) && size > 0, {}};
    });
}

QFuture<bool> WindowsUrlLauncher::launch(const QString &address, const LaunchOptions &options)
{
    // The shell always opens the scheme's default handler; no option changes that.
    Q_UNUSED(options);
    const QString scheme = QUrl(address).scheme();
    return runOnWorker(address, [address, scheme]() -> Outcome {
        // Without a scheme there is no class to open it with, and the address
        // must never be run as a program path.
        if (scheme.isEmpty())
            return {false, {}};
        const ComScope com;
        if (!com.ok())
            return {false, com.failure()};
        SHELLEXECUTEINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_CLASSNAME;
        info.lpVerb = L"open";
        info.lpFile = wide(address);
        info.lpClass = wide(scheme);
        info.nShow = SW_SHOWNORMAL;
        if (ShellExecuteExW(&info))
            return {true, {}};
        const DWORD error = GetLastError();
        qCWarning(lcLauncher).noquote() << "ShellExecuteExW did not open" << address << "- error"
                                        << error;
        return {false, {}};
    });
}

QFuture<bool> WindowsUrlLauncher::runOnWorker(const QString &what, std::function<Outcome()> work)
{
    auto answer = std::make_shared<Answer>();
    QTimer::singleShot(m_timeout, this, [answer, what, timeout = m_timeout] {
        if (answer->isGiven())
            return;
        qCWarning(lcLauncher).noquote() << "The shell gave no answer for" << what << "within"
                                        << timeout.count() << "ms";
        answer->give(false);
    });
    m_workers.start([this, answer, work = std::move(work)] {
        const Outcome outcome = work();
        // Answered from this object's thread, never from the worker.
        QMetaObject::invokeMethod(
                this,
                [answer, outcome] {
                    if (outcome.error.isEmpty()) {
                        answer->give(outcome.value);
                    } else {
                        qCWarning(lcLauncher).noquote() << outcome.error;
                        answer->fail(outcome.error);
                    }
                },
                Qt::QueuedConnection);
    });
    return answer->future();
}

} // namespace koriv
