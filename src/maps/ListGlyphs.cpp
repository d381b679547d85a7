/*
 * Builds the glyphs as vector paths on a 24-unit grid and fills them with one colour over a
 * transparent pixmap, so they are drawn afresh for each pixel ratio rather than scaled.
 */
#include "ListGlyphs.h"

#include <QPainter>
#include <QList>
#include <QPainterPath>

namespace koriv {

namespace {

// A book cover with a thick spine on the left, then a mountain and a sun inside.
QList<QPainterPath> albumPaths()
{
    QPainterPath cover;
    // With odd-even filling the inner rectangle cuts a hole in the cover: x 8 to 18 inside 4 to 20
    // leaves a spine of 4 units and a right edge of 2.
    cover.setFillRule(Qt::OddEvenFill);
    cover.addRoundedRect(QRectF(4, 2, 16, 20), 2, 2);
    cover.addRect(QRectF(8, 4, 10, 16));

    QPainterPath picture;
    picture.moveTo(8.8, 17.2);
    picture.lineTo(11.5, 13.6);
    picture.lineTo(13.4, 16.0);
    picture.lineTo(15.3, 13.5);
    picture.lineTo(18.2, 17.2);
    picture.closeSubpath();
    picture.addEllipse(QPointF(14.6, 8.2), 1.5, 1.5);
    return {cover, picture};
}

QList<QPainterPath> morePaths()
{
    QPainterPath dots;
    for (const qreal y : {5.0, 12.0, 19.0})
        dots.addEllipse(QPointF(12, y), 2, 2);
    return {dots};
}

} // namespace

QPixmap renderListGlyph(ListGlyph glyph, qreal devicePixelRatio, const QColor &colour)
{
    // A ratio of 2 gives 48×48 pixels; setting the ratio on the pixmap keeps the painter in grid
    // units.
    QPixmap pixmap(QSize(listGlyphSize, listGlyphSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool album = glyph == ListGlyph::Album;
    for (const QPainterPath &path : album ? albumPaths() : morePaths())
        painter.fillPath(path, colour);
    return pixmap;
}

} // namespace koriv
