/*
 * Collects uncaught-error messages through Qt's global message handler. That handler is a plain
 * function with no user data, so it finds its log through a file-level pointer, which allows one
 * log at a time.
 */
#include "UncaughtLog.h"

namespace koriv {

namespace {

UncaughtLog *current = nullptr;

} // namespace

UncaughtLog::UncaughtLog(bool quiet)
    : m_quiet(quiet)
{
    Q_ASSERT(!current);
    current = this;
    m_previous = qInstallMessageHandler(&UncaughtLog::handle);
}

UncaughtLog::~UncaughtLog()
{
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

void UncaughtLog::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    UncaughtLog *log = current;
    const bool uncaught = QByteArrayView(context.category) == "koriv.uncaught";
    if (log && uncaught)
        log->m_messages.append(message);
    // Quiet holds back just the recorded messages; others are still passed on.
    if (log && log->m_previous && !(uncaught && log->m_quiet))
        log->m_previous(type, context, message);
}

} // namespace koriv
