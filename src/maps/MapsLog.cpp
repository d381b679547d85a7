#include "MapsLog.h"

// Warnings only, unless QT_LOGGING_RULES asks for more (koriv.maps.debug=true
// shows what reading each map from the package costs).
Q_LOGGING_CATEGORY(lcMaps, "koriv.maps", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMapPaints, "koriv.maps.paints", QtWarningMsg)
