#pragma once

#include "PortalTiles.h"

#include <QRectF>

namespace koriv {

// The home grid's geometry for a body of a given width: four columns of square
// cells inside an outer margin, with equal gaps across and down.
struct GridMetrics
{
    static constexpr int columns = 4;
    static constexpr int rows = (portalTileCount + columns - 1) / columns;  // the last may be part-filled
    static constexpr qreal margin = 20;
    static constexpr qreal gap = 10;
    static constexpr qreal tileInset = 8;

    qreal cell = 0;
    qreal contentHeight = 0;

    static GridMetrics forWidth(qreal bodyWidth);

    // The cell at `index` (0-based, row by row) in content coordinates.
    QRectF cellRect(int index) const;
};

} // namespace koriv
