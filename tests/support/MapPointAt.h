#pragma once

#include "maps/view/MapViewport.h"

namespace koriv {

// The point of a map `natural` image pixels large that the viewport shows at
// view point `at`, worked out from where it lays the whole map.
inline QPointF mapPointAt(const MapViewport &viewport, QSize natural, QPointF at)
{
    const QRectF map = viewport.mapRect();
    return {(at.x() - map.left()) * natural.width() / map.width(),
            (at.y() - map.top()) * natural.height() / map.height()};
}

} // namespace koriv
