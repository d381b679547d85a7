#pragma once

#include "settlements.h"

#include <QPolygonF>
#include <vector>

struct Road {
    QPolygonF points;  // image pixels
    bool major = false;
};

// Links the settlements with roads routed over the terrain: they avoid steep
// slopes and water, cross rivers sparingly and share existing roads.
std::vector<Road> buildRoads(const MapSpec& spec, const Terrain& terrain, const Hydrology& hydro,
                             const std::vector<Settlement>& towns);
