/*
 * Finds room for text by testing boxes against the bounds and a growing list of taken rectangles.
 * Each label drawn adds its own box, so call order is priority: what is reserved or placed first
 * keeps its spot. Text is painted as an outline path, first a wide pale stroke, then the fill.
 */
#include "labels.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTransform>
#include <cmath>

bool LabelPlacer::isFree(const QRectF& rect) const
{
    if (!bounds_.contains(rect))
        return false;
    for (const QRectF& r : taken_)
        if (r.intersects(rect))
            return false;
    return true;
}

void LabelPlacer::drawText(const QString& text, const QFont& font, const QPointF& baseline,
                           const QColor& colour)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    // The stroke is centred on the outline, so half of it shows outside the letters: a 20 pixel
    // font gets 4.4, or 2.2 around each letter.
    const double halo = std::max(2.0, font.pixelSize() * 0.22);
    painter_.strokePath(path, QPen(QColor(255, 255, 250, 225), halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.fillPath(path, colour);
}

bool LabelPlacer::placeNear(const QString& text, const QFont& font, const QPointF& anchor, double gap,
                            const QColor& colour)
{
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text), h = fm.capHeight();
    const double pad = 0.25 * h;
    gap += pad;
    // Right, left, above right, below right, above, below, above left, below left.
    const QPointF offsets[8] = {{gap, -h / 2}, {-gap - w, -h / 2}, {gap * 0.7, -gap * 0.7 - h},
                                {gap * 0.7, gap * 0.7},  {-w / 2, -gap - h}, {-w / 2, gap},
                                {-gap * 0.7 - w, -gap * 0.7 - h}, {-gap * 0.7 - w, gap * 0.7}};
    for (const QPointF& o : offsets) {
        const QRectF box(anchor + o, QSizeF(w, h));
        // `box` is only as high as the capitals; the extra room below is for descenders.
        const QRectF padded = box.adjusted(-pad, -pad - fm.descent() * 0.2, pad, pad + fm.descent());
        if (!isFree(padded))
            continue;
        drawText(text, font, QPointF(box.left(), box.bottom()), colour);
        taken_.push_back(padded);
        return true;
    }
    return false;
}

bool LabelPlacer::placeAt(const QString& text, const QFont& font, const QPointF& centre, const QColor& colour,
                          double angle, bool force)
{
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text), h = fm.capHeight();
    QTransform rot;
    rot.rotate(angle);
    const QRectF local(-w / 2 - 0.2 * h, -h / 2 - 0.3 * h, w + 0.4 * h, h * 1.6);
    // mapRect returns the upright rectangle around the turned one, so a slanted label blocks more
    // than its letters cover.
    const QRectF box = rot.mapRect(local).translated(centre);
    if (!force && !isFree(box))
        return false;
    painter_.save();
    painter_.translate(centre);
    painter_.rotate(angle);
    drawText(text, font, QPointF(-w / 2, h / 2), colour);
    painter_.restore();
    // Forced labels are recorded too, so later ones avoid them.
    taken_.push_back(box);
    return true;
}
