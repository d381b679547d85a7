#pragma once

#include "tiles/TileSource.h"

#include <QEventLoop>

namespace koriv {

// Starts `source` learning its maps, as a view's first question does, and
// waits until it knows them (for a package source: the package open, or
// refused).
inline void waitForMaps(TileSource &source)
{
    QEventLoop loop;
    QObject::connect(&source, &TileSource::mapsKnown, &loop, &QEventLoop::quit);
    source.prepare();
    if (!source.knowsMaps())
        loop.exec();
}

} // namespace koriv
