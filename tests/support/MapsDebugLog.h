#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace koriv {

// Turns on the maps' debug messages (categories "koriv.maps" and
// "koriv.maps.paints", the lines an admin sees with QT_LOGGING_RULES) while it
// exists and records them, from any thread. Several may live at once, each
// recording every line. The lines are not passed on, being many; the
// categories' warnings and every other message go on to the handler
// installed before the first.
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

    // What a map view's paint drew, from its "koriv.maps.paints" line.
    struct Paint
    {
        QString map;
        int level = -1;
        int tiles = 0;     // tiles of that level covering the visible map
        int standIns = 0;  // of which drawn from a coarser level
        int blank = 0;     // of which left empty
    };
    // The paints recorded so far, oldest first.
    QList<Paint> paints() const;
    // The paint a "koriv.maps.paints" line tells of; none for another line.
    static std::optional<Paint> parsePaint(const QString &line);

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace koriv
