#pragma once

#include "PortalTiles.h"

#include <QRectF>

namespace koriv {

// The home grid's geometry for a body of a given width: four columns of square
// cells inside an outer margin, with equal gaps across and down. Where the
// cells would leave less than a given width inside their inner margin (labels
// in a large font), there are fewer columns, down to one; where not even one
// column would leave it, there are four.
struct GridMetrics
{
    static constexpr int columns = 4;  // the most, and the columns at the default text size
    static constexpr int rows = (portalTileCount + columns - 1) / columns;  // the last may be part-filled
    static constexpr qreal margin = 20;
    static constexpr qreal gap = 10;
    static constexpr qreal tileInset = 8;

    int columnCount = columns;
    int rowCount = rows;
    qreal cell = 0;
    qreal contentHeight = 0;

    // `leastInnerWidth`: the width a cell must keep inside its inner margin
    // for there to be as many columns.
    static GridMetrics forWidth(qreal bodyWidth, qreal leastInnerWidth = 0);

    // The cell at `index` (0-based, row by row) in content coordinates.
    QRectF cellRect(int index) const;
};

} // namespace koriv
