#include "TilesLog.h"

// Named as the map pages' category, so that one logging rule (koriv.maps)
// covers what a map shows and how its tiles are read. Warnings only, unless
// QT_LOGGING_RULES asks for more.
Q_LOGGING_CATEGORY(lcTiles, "koriv.maps", QtWarningMsg)
