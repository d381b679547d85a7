#pragma once

#include "catalogue.h"

#include <QPainter>
#include <QRectF>

// What the legend has to explain on a given map.
struct LegendContent {
    bool sea = false;
    bool lakes = false;
    bool peaks = false;
    bool regions = false;
    bool triangle = false;
    int topBand = 0;  // highest tint band present
};

// Where the map furniture goes on the sheet.
struct Layout {
    double unit = 1;   // base length for line widths and type
    QRectF frame;      // the map body, inside the neat line
    QRectF title;
    QRectF legend;
    QRectF scale;
};

double unitFor(const MapSpec& spec);
QRectF mapFrame(const MapSpec& spec);
Layout computeLayout(const MapSpec& spec, const LegendContent& legend);

void drawMargin(QPainter& painter, const Layout& layout, const MapSpec& spec);
void drawTitle(QPainter& painter, const Layout& layout, const MapSpec& spec);
void drawLegend(QPainter& painter, const Layout& layout, const LegendContent& legend);
void drawScaleBar(QPainter& painter, const Layout& layout, const MapSpec& spec);
