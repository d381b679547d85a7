#pragma once

#include "catalogue.h"

#include <QPointF>
#include <QRectF>
#include <vector>

// Row-major float raster with bilinear sampling.
struct Grid {
    int w = 0;
    int h = 0;
    std::vector<float> v;

    Grid() = default;
    Grid(int width, int height, float fill = 0.0f)
        : w(width), h(height), v(std::size_t(width) * height, fill) {}

    int index(int x, int y) const { return y * w + x; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    float& at(int x, int y) { return v[std::size_t(index(x, y))]; }
    float at(int x, int y) const { return v[std::size_t(index(x, y))]; }
    float sample(double x, double y) const;
};

// Elevation model of one map, on a grid coarser than the image.
struct Terrain {
    Grid height;             // metres; negative values are sea
    QRectF area;             // the map frame, in image pixels
    double cellPx = 4.0;     // image pixels per grid cell
    double metresPerCell = 100.0;
    double maxHeight = 0.0;
    bool hasSea = false;

    QPointF toImage(double gx, double gy) const { return area.topLeft() + QPointF(gx, gy) * cellPx; }
    QPointF toGrid(const QPointF& p) const { return (p - area.topLeft()) / cellPx; }
    bool isSea(int x, int y) const { return height.at(x, y) < 0.0f; }
};

Terrain buildTerrain(const MapSpec& spec, const QRectF& area);
