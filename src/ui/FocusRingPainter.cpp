/*
 * Draws the ring as three concentric strokes, each placed by its distance in from the outer edge,
 * and leaves the painter's state as it was.
 */
#include "FocusRingPainter.h"

#include "Theme.h"

#include <QPainter>

namespace koriv {

namespace {

void strokeInside(QPainter &painter, const QRectF &outer, qreal radius, qreal from, qreal width, const QColor &colour)
{
    // The pen is centred on its path. With a band of 2, the edges cover depths 0 to 1 and 3 to 4,
    // the band 1 to 3.
    const qreal middle = from + width / 2;
    painter.setPen(QPen(colour, width));
    painter.drawRoundedRect(outer.adjusted(middle, middle, -middle, -middle), qMax(0.0, radius - middle),
                            qMax(0.0, radius - middle));
}

} // namespace

int focusRingDepth(int band)
{
    return band + 2;
}

void paintFocusRing(QPainter &painter, const QRectF &outer, qreal radius, int band)
{
    const Theme &theme = Theme::current();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    strokeInside(painter, outer, radius, 0, 1, theme.ringEdge);
    strokeInside(painter, outer, radius, band + 1, 1, theme.ringEdge);
    strokeInside(painter, outer, radius, 1, band, theme.ringBand);
    painter.restore();
}

} // namespace koriv
