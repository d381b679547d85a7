#pragma once

#include <QRectF>

class QPainter;

namespace koriv {

// Paints the keyboard focus ring just inside `outer`, a rounded rectangle of
// `radius`: a line of the theme's ring edge, a band `band` pixels wide, then
// another edge line, so that the ring stands out from both its sides
// whatever their colour.
void paintFocusRing(QPainter &painter, const QRectF &outer, qreal radius, int band);

// How far in from `outer` the ring reaches.
int focusRingDepth(int band);

} // namespace koriv
