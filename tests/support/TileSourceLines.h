#pragma once

#include "MapsDebugLog.h"
#include "tiles/TileKey.h"

// What the package tile source's debug lines, recorded by a MapsDebugLog
// made before the source, tell of it. It writes them on its own thread as
// things happen, so these are exact there, with one source alive.
namespace koriv {

// Whether the source has nothing left to do: no package being opened, no
// tile waiting for a decoder or for its result to be received. Its last line
// on its decoders says they went idle, or it never set them to work.
inline bool tileDecodersIdle(const MapsDebugLog &log)
{
    const QStringList lines = log.lines();
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(u"map tiles: idle"))
            return true;
        if (line->startsWith(u"map tiles: at work"))
            return false;
    }
    return true;
}

// Whether `key` could not be read for the moment, the `failures`-th time in
// a row unless 0, and was then set to be read again.
inline bool tileReadAgainLater(const MapsDebugLog &log, const TileKey &key, int failures = 0)
{
    QString line = QStringLiteral("tile %1/%2/%3 of %4 could not be read (")
                       .arg(key.level).arg(key.column).arg(key.row).arg(key.map);
    if (failures > 0)
        line += QStringLiteral("failure %1 in a row)").arg(failures);
    return !log.linesStartingWith(line).isEmpty();
}

} // namespace koriv
