#pragma once

#include "tiles/TileSource.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>

namespace koriv {

// Where a map lies in its view and how large: the view's geometry without any
// widget. Sizes and positions are in the view's logical pixels; the map's own
// are in image pixels.
//
// The default view is the map at its natural size (one image pixel per
// logical pixel), scaled down to the view's width and never enlarged,
// centred across and standing at the top, cut off at the bottom. Any zoom
// leaves it; zooming goes from the whole map in the view up to 400 %, where
// 100 % is one image pixel per device pixel. Off the default view the map
// never leaves the view: along each side it either covers the view or, when
// smaller, is centred.
class MapViewport
{
public:
    MapViewport() = default;
    MapViewport(QSize natural, QSize view, qreal devicePixelRatio);

    qreal devicePixelRatio() const { return m_dpr; }

    // A new view size or pixel ratio: the default view stays the default;
    // otherwise the zoom is kept and the map clamped again.
    void setView(QSize view, qreal devicePixelRatio);

    bool isDefault() const { return m_default; }
    void reset();

    // Logical pixels per image pixel.
    qreal scale() const { return m_scale; }
    // Device pixels per image pixel as a whole percentage (100 is one image
    // pixel per device pixel), as the view shows it.
    int zoomPercent() const;

    // The scale that shows the whole map (never above the default view's).
    qreal fitScale() const { return minScale(); }
    // The scale `steps` zoom steps in (out when negative) from the current
    // one: x 1.25 each, landing instead on the whole map, 100 % or a power of
    // two (25 %, 50 %, 200 %, 400 %) that the step passes or all but
    // reaches; kept within range.
    qreal steppedScale(int steps) const;

    // Zooms to `scale`, kept within range, so that the map point under `at`
    // stays there (as far as the bounds allow). Returns whether anything changed.
    bool zoomTo(qreal scale, QPointF at);
    // Zooms to `scale`, kept within range, with the map point `mapPoint`
    // (image pixels) at the view's centre, as far as the bounds allow.
    void centreOn(QPointF mapPoint, qreal scale);
    // Moves the map by `delta`, within the bounds. Does nothing at the default view.
    bool pan(QPointF delta);

    // Where the whole map lies in the view (mostly outside it when zoomed in).
    QRectF mapRect() const;
    // The part of the map in the view, in image pixels.
    QRectF visibleMapRect() const;
    // Whether the whole map lies within the view.
    bool showsWholeMap() const;

    // The finest pyramid level needed at this zoom: the smallest level that
    // is still at least as large as the map on the screen, or at most 1 %
    // smaller.
    int level(const MapPyramid &pyramid) const;
    // The tiles of `level` that cover the visible part of the map, from the
    // view's centre outwards.
    QList<TileKey> visibleTiles(const MapPyramid &pyramid, const QString &map, int level) const;
    // Where a tile is drawn, in the view, edges on device pixels.
    QRectF tileTarget(const MapPyramid &pyramid, const TileKey &key) const;

private:
    static constexpr qreal maxZoom = 4.0;

    qreal minScale() const;
    qreal maxScale() const;
    qreal defaultScale() const;
    // The map point (image pixels) shown at view point `at`.
    QPointF mapPoint(QPointF at) const;
    // The view's x or y of an image pixel edge, on a device pixel, so that
    // neighbouring tiles drawn between such edges share them exactly.
    qreal viewX(qreal imageX) const;
    qreal viewY(qreal imageY) const;
    void clamp();
    qreal snap(qreal logical) const;
    qreal shownPixels() const;

    QSize m_natural;
    QSize m_view;
    qreal m_dpr = 1.0;
    qreal m_scale = 1.0;
    QPointF m_offset;  // the map's top left in the view, off the default view
    bool m_default = true;
};

} // namespace koriv
