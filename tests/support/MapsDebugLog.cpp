#include "MapsDebugLog.h"

#include <QLoggingCategory>

#include <atomic>

namespace koriv {

namespace {

std::atomic<MapsDebugLog *> current = nullptr;

} // namespace

MapsDebugLog::MapsDebugLog()
{
    Q_ASSERT(!current);
    current = this;
    m_previous = qInstallMessageHandler(&MapsDebugLog::handle);
    QLoggingCategory::setFilterRules(QStringLiteral("koriv.maps.debug=true"));
}

MapsDebugLog::~MapsDebugLog()
{
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

QStringList MapsDebugLog::lines() const
{
    QMutexLocker locker(&m_mutex);
    return m_lines;
}

QStringList MapsDebugLog::linesStartingWith(QStringView prefix) const
{
    QStringList found;
    for (const QString &line : lines()) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found;
}

void MapsDebugLog::clear()
{
    QMutexLocker locker(&m_mutex);
    m_lines.clear();
}

void MapsDebugLog::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    MapsDebugLog *log = current;
    if (log && type == QtDebugMsg && QByteArrayView(context.category) == "koriv.maps") {
        QMutexLocker locker(&log->m_mutex);
        log->m_lines.append(message);
        return;
    }
    if (log && log->m_previous)
        log->m_previous(type, context, message);
}

} // namespace koriv
