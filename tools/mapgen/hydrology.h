#pragma once

#include "terrain.h"

#include <QPolygonF>
#include <vector>

// A river reach as drawn: image-space points and the upstream area (in grid
// cells) at each point, which sets the stroke width.
struct River {
    QPolygonF points;
    std::vector<float> flow;
};

struct Lake {
    QPointF centre;  // grid coordinates
    int cells = 0;
};

struct Hydrology {
    static constexpr float kLakeLevel = 1.5f;  // metres of water to count as lake

    std::vector<int> down;     // next cell downstream, -1 at outlets and in the sea
    std::vector<float> flow;   // upstream area in cells
    Grid lakeDepth;            // water depth of kept lakes, 0 elsewhere
    std::vector<Lake> lakes;
    std::vector<River> rivers;
    float riverThreshold = 0;  // minimum upstream area for a drawn river

    bool isLake(int idx) const { return lakeDepth.v[std::size_t(idx)] > kLakeLevel; }
    bool isRiver(int idx) const { return flow[std::size_t(idx)] >= riverThreshold; }
};

// Digs a few basins so that lakes form where the map asks for them.
void carveLakeBasins(Terrain& terrain, const MapSpec& spec);

Hydrology buildHydrology(const Terrain& terrain, const MapSpec& spec);
