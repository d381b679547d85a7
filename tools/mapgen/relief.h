#pragma once

#include "hydrology.h"

#include <QImage>
#include <QPainter>

// Fills the map frame with hypsometric tints, light hillshading and water.
// `border`, when given, holds for each cell the distance (in cells) to the
// nearest administrative boundary, drawn as a tinted band.
void paintRelief(QImage& image, const Terrain& terrain, const Hydrology& hydro, const Grid* border,
                 double unit);

// Coastline, lake shores and thin lines between the tint bands.
void drawShorelines(QPainter& painter, const Terrain& terrain, const Hydrology& hydro, double unit);

// Index of the tint band holding `metres`.
int bandOf(float metres);
