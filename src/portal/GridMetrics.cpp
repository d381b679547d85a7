/*
 * Computes the home grid's layout: forWidth settles the column count and derives the rest from it,
 * and cellRect places cells by that result.
 */
#include "GridMetrics.h"

#include <algorithm>

namespace koriv {

namespace {

qreal cellFor(qreal bodyWidth, int columnCount)
{
    const qreal usable = bodyWidth - 2 * GridMetrics::margin - (columnCount - 1) * GridMetrics::gap;
    // Zero when the margins and gaps take the whole width, never negative.
    return std::max<qreal>(0, usable / columnCount);
}

} // namespace

GridMetrics GridMetrics::forWidth(qreal bodyWidth, qreal leastInnerWidth)
{
    GridMetrics m;
    // The most columns that leave the width; all of them where even one would not.
    if (leastInnerWidth > 0) {
        int fitting = columns;
        // At width 400 with 80 needed, four columns leave 82.5 - 16 = 66.5 and three about 97.3,
        // so three are kept.
        while (fitting > 0 && cellFor(bodyWidth, fitting) - 2 * tileInset < leastInnerWidth)
            --fitting;
        m.columnCount = fitting > 0 ? fitting : columns;
    }
    m.rowCount = (portalTileCount + m.columnCount - 1) / m.columnCount;
    m.cell = cellFor(bodyWidth, m.columnCount);
    m.contentHeight = margin + m.rowCount * m.cell + (m.rowCount - 1) * gap + margin;
    return m;
}

QRectF GridMetrics::cellRect(int index) const
{
    const int row = index / columnCount;
    const int column = index % columnCount;
    return {margin + column * (cell + gap), margin + row * (cell + gap), cell, cell};
}

} // namespace koriv
