#include "MapsLog.h"

Q_LOGGING_CATEGORY(lcMaps, "koriv.maps")
