#pragma once

#include <QLoggingCategory>

// Failures of the tile engine that the window does not show: a missing or
// refused map package, tiles that could not be read or decoded.
Q_DECLARE_LOGGING_CATEGORY(lcTiles)
