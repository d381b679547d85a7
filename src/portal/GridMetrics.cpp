#include "GridMetrics.h"

#include <algorithm>

namespace koriv {

GridMetrics GridMetrics::forWidth(qreal bodyWidth)
{
    GridMetrics m;
    const qreal usable = bodyWidth - 2 * margin - (columns - 1) * gap;
    m.cell = std::max<qreal>(0, usable / columns);
    m.contentHeight = margin + rows * m.cell + (rows - 1) * gap + margin;
    return m;
}

QRectF GridMetrics::cellRect(int index) const
{
    const int row = index / columns;
    const int column = index % columns;
    return {margin + column * (cell + gap), margin + row * (cell + gap), cell, cell};
}

} // namespace koriv
