/*
 * Captures the maps' debug output through Qt's process-wide message handler. The first log alive
 * installs the handler and the last one puts the earlier one back; in between, each matching
 * message is appended to every live log, and readers filter or parse copies of those lines. Where
 * both locks are needed, liveMutex is taken before a log's own mutex; the opposite order could
 * deadlock.
 */
#include "MapsDebugLog.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace koriv {

namespace {

// The logs alive, and the handler installed before the first of them.
QMutex liveMutex;
QList<MapsDebugLog *> live;
QtMessageHandler previous = nullptr;

} // namespace

MapsDebugLog::MapsDebugLog()
{
    QMutexLocker locker(&liveMutex);
    // Installing again for a second log would store handle itself in previous, and a message
    // passed on would then come back to it without end.
    if (live.isEmpty()) {
        previous = qInstallMessageHandler(&MapsDebugLog::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("koriv.maps.debug=true\nkoriv.maps.paints.debug=true"));
    }
    live.append(this);
}

MapsDebugLog::~MapsDebugLog()
{
    QMutexLocker locker(&liveMutex);
    live.removeOne(this);
    if (live.isEmpty()) {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
    }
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

std::optional<MapsDebugLog::Paint> MapsDebugLog::parsePaint(const QString &line)
{
    // "painted a.png at level 1: 12 tiles, 3 from a coarser level, 0 blank" yields {a.png, 1, 12,
    // 3, 0}.
    static const QRegularExpression format(QStringLiteral(
        "^painted (.+) at level (\\d+): (\\d+) tiles, (\\d+) from a coarser level, (\\d+) blank$"));
    const QRegularExpressionMatch match = format.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return Paint{match.captured(1), match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt(),
                 match.captured(5).toInt()};
}

QList<MapsDebugLog::Paint> MapsDebugLog::paints() const
{
    QList<Paint> found;
    for (const QString &line : lines()) {
        if (const std::optional<Paint> paint = parsePaint(line))
            found.append(*paint);
    }
    return found;
}

void MapsDebugLog::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArrayView category(context.category);
    QMutexLocker locker(&liveMutex);
    if (type == QtDebugMsg && (category == "koriv.maps" || category == "koriv.maps.paints")) {
        for (MapsDebugLog *log : std::as_const(live)) {
            QMutexLocker lines(&log->m_mutex);
            log->m_lines.append(message);
        }
        return;
    }
    // Copied, then unlocked before the call: liveMutex is not recursive, so a message logged
    // inside the next handler would block on it.
    const QtMessageHandler next = previous;
    locker.unlock();
    if (next)
        next(type, context, message);
}

} // namespace koriv
