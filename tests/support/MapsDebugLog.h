#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace koriv {

// Turns on the maps' debug messages (category "koriv.maps", the lines an
// admin sees with QT_LOGGING_RULES=koriv.maps.debug=true) while it exists and
// records them, from any thread. They are not passed on, being many; the
// category's warnings and every other message go on to the handler installed
// before it.
class MapsDebugLog
{
public:
    MapsDebugLog();
    ~MapsDebugLog();
    MapsDebugLog(const MapsDebugLog &) = delete;
    MapsDebugLog &operator=(const MapsDebugLog &) = delete;

    QStringList lines() const;
    // The recorded lines that start with `prefix`.
    QStringList linesStartingWith(QStringView prefix) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous;
};

} // namespace koriv
