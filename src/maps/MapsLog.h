#pragma once

#include <QLoggingCategory>

// Failures of the map pages that the window does not show: missing or
// undecodable images, a missing map package.
Q_DECLARE_LOGGING_CATEGORY(lcMaps)

// What each paint of a map view drew of its tiles: how many of the level its
// zoom needs, and of those how many from a coarser level or left empty. Off
// unless QT_LOGGING_RULES asks (koriv.maps.paints.debug=true): it writes a
// line per paint, for a map that shows blurred or blank areas.
Q_DECLARE_LOGGING_CATEGORY(lcMapPaints)
