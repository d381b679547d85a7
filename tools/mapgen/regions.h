#pragma once

#include "terrain.h"

#include <QString>
#include <vector>

// The administrative regions shown on the country map.
struct RegionMap {
    Grid border;                  // distance to the nearest boundary, in cells
    std::vector<QPointF> centres; // label positions, image pixels
    std::vector<QString> names;
};

RegionMap buildRegions(const Terrain& terrain, const MapSpec& spec);
