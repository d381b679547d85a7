/*
 * Keeps a map's scale and offset within a view and converts between view, image and pyramid level
 * coordinates. mapRect() is the base of it all: it lays the map out by the default rule or from
 * m_offset and m_scale, depending on m_default, and mapPoint(), viewX(), viewY() and level()
 * derive from it. Whatever changes the scale or offset off the default view ends in clamp(), which
 * restores the bounds. Tiles are chosen by visibleTiles() in level pixels and placed by
 * tileTarget() on device pixels.
 */
#include "MapViewport.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace koriv {

MapViewport::MapViewport(QSize natural, QSize view, qreal devicePixelRatio)
    : m_natural(natural)
    , m_view(view)
    , m_dpr(devicePixelRatio > 0 ? devicePixelRatio : 1.0)
{
    reset();
}

void MapViewport::setView(QSize view, qreal devicePixelRatio)
{
    m_view = view;
    m_dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    if (m_default) {
        reset();
        return;
    }
    // The limits depend on the view and pixel ratio, so a scale that was valid before may now lie
    // outside them; clamp() then needs the corrected scale.
    m_scale = std::clamp(m_scale, minScale(), maxScale());
    clamp();
}

void MapViewport::reset()
{
    // Set before mapRect() is called, since that chooses its layout by this flag.
    m_default = true;
    m_scale = defaultScale();
    m_offset = mapRect().topLeft();
}

int MapViewport::zoomPercent() const
{
    // A scale of 0.5 at pixel ratio 2 gives 100.
    return int(std::lround(m_scale * m_dpr * 100));
}

qreal MapViewport::defaultScale() const
{
    if (m_natural.isEmpty() || m_view.width() <= 0 || m_natural.width() <= m_view.width())
        return 1.0;
    return qreal(m_view.width()) / m_natural.width();
}

qreal MapViewport::minScale() const
{
    if (m_natural.isEmpty() || m_view.isEmpty())
        return defaultScale();
    const qreal whole = std::min(qreal(m_view.width()) / m_natural.width(),
                                 qreal(m_view.height()) / m_natural.height());
    // A 2000 x 3000 map in an 800 x 600 view has a default scale of 0.4 but fits whole only at
    // 0.2. A 400 x 300 map would fit at 2, yet stays at its default of 1.
    return std::min(defaultScale(), whole);
}

qreal MapViewport::maxScale() const
{
    // A pixel ratio above 4 puts 400 % below a scale of 1; taking the larger keeps minScale() <=
    // defaultScale() <= maxScale(), the order std::clamp requires.
    return std::max(maxZoom / m_dpr, defaultScale());
}

QRectF MapViewport::mapRect() const
{
    if (m_natural.isEmpty())
        return {};
    if (m_default) {
        // As a plain image widget lays it out: whole logical pixels, the height
        // rounded, centred with the odd pixel on the right.
        if (m_natural.width() <= m_view.width())
            return QRectF((m_view.width() - m_natural.width()) / 2, 0, m_natural.width(), m_natural.height());
        // The product is computed in double, so large sides cannot overflow int. A 1000 x 333 map
        // in a 500-pixel view gets a height of 166.5, rounded to 167.
        const int height = int(std::lround(double(m_natural.height()) * m_view.width() / m_natural.width()));
        return QRectF(0, 0, m_view.width(), height);
    }
    return QRectF(m_offset, QSizeF(m_natural) * m_scale);
}

QPointF MapViewport::mapPoint(QPointF at) const
{
    const QRectF map = mapRect();
    if (map.isEmpty())
        return {};
    // Each axis uses its own ratio, because the rounded height of the default view makes the two
    // differ slightly.
    return {(at.x() - map.left()) * m_natural.width() / map.width(),
            (at.y() - map.top()) * m_natural.height() / map.height()};
}

bool MapViewport::zoomTo(qreal scale, QPointF at)
{
    if (m_natural.isEmpty() || m_view.isEmpty())
        return false;
    const QRectF before = mapRect();
    const bool wasDefault = m_default;
    // Must be read before m_scale and m_default change, since mapPoint() depends on both through
    // mapRect().
    const QPointF anchor = mapPoint(at);
    m_scale = std::clamp(scale, minScale(), maxScale());
    m_default = false;
    m_offset = at - anchor * m_scale;
    clamp();
    // Leaving the default view counts as a change even when the map lies exactly where it did, as
    // later resizes and pans then behave differently.
    return wasDefault || mapRect() != before;
}

qreal MapViewport::steppedScale(int steps) const
{
    constexpr qreal step = 1.25;
    // A stop up to a quarter step (in ratio) beyond a step is landed on too,
    // so that no step much shorter than the others follows it.
    const qreal reach = std::pow(step, 0.25);
    // Rounding never makes a stop look passed or not yet reached.
    constexpr qreal margin = 1e-6;
    // Stops are scales, so percentages are divided by the pixel ratio: 100 % at ratio 2 is 0.5.
    // Those out of range are held back by the clamp at the end of each step.
    QList<qreal> stops{minScale()};
    for (qreal percent : {25.0, 50.0, 100.0, 200.0, 400.0})
        stops.append(percent / 100.0 / m_dpr);
    qreal scale = m_scale;
    for (int i = 0; i < std::abs(steps); ++i) {
        const bool in = steps > 0;
        qreal next = in ? scale * step : scale / step;
        // Zooming in from 0.77 at ratio 1 gives 0.9625 and a reach of about 1.018, so the step
        // lands on 1.0.
        const qreal far = in ? next * reach : next / reach;
        // The nearest stop within reach, else the plain step.
        std::optional<qreal> landing;
        for (qreal stop : std::as_const(stops)) {
            const bool within = in ? stop > scale * (1 + margin) && stop <= far * (1 + margin)
                                   : stop < scale * (1 - margin) && stop >= far * (1 - margin);
            // Picking the stop nearest the starting scale means a step never jumps over one stop
            // to land on another.
            if (within && (!landing || std::abs(stop - scale) < std::abs(*landing - scale)))
                landing = stop;
        }
        scale = std::clamp(landing.value_or(next), minScale(), maxScale());
    }
    return scale;
}

void MapViewport::centreOn(QPointF mapPoint, qreal scale)
{
    if (m_natural.isEmpty() || m_view.isEmpty())
        return;
    m_scale = std::clamp(scale, minScale(), maxScale());
    m_default = false;
    m_offset = QRectF(QPointF(0, 0), QSizeF(m_view)).center() - mapPoint * m_scale;
    clamp();
}

QRectF MapViewport::visibleMapRect() const
{
    const QRectF visible = mapRect().intersected(QRectF(QPointF(0, 0), QSizeF(m_view)));
    if (visible.isEmpty())
        return {};
    return QRectF(mapPoint(visible.topLeft()), mapPoint(visible.bottomRight()));
}

bool MapViewport::showsWholeMap() const
{
    const QRectF map = mapRect();
    constexpr qreal rounding = 1e-6;
    return !map.isEmpty() && map.left() >= -rounding && map.top() >= -rounding
        && map.right() <= m_view.width() + rounding && map.bottom() <= m_view.height() + rounding;
}

bool MapViewport::pan(QPointF delta)
{
    if (m_default)
        return false;
    const QPointF before = m_offset;
    m_offset += delta;
    clamp();
    // Compared after clamping, so pushing against an edge the map already rests on returns false.
    return m_offset != before;
}

void MapViewport::clamp()
{
    const auto along = [](qreal offset, qreal extent, qreal room) {
        // A 600-pixel map in an 800-pixel view is centred at 100; a 1000-pixel one may lie from
        // -200 to 0. Handling the smaller map first also keeps the bounds below in order.
        if (extent <= room)
            return (room - extent) / 2;
        return std::clamp(offset, room - extent, qreal(0));
    };
    m_offset.setX(along(m_offset.x(), m_natural.width() * m_scale, m_view.width()));
    m_offset.setY(along(m_offset.y(), m_natural.height() * m_scale, m_view.height()));
}

qreal MapViewport::snap(qreal logical) const
{
    // Halves always up, so that a move by whole device pixels moves every
    // edge by exactly as much, on either side of zero.
    return std::floor(logical * m_dpr + 0.5) / m_dpr;
}

qreal MapViewport::viewX(qreal imageX) const
{
    const QRectF map = mapRect();
    return snap(map.left() + imageX * map.width() / m_natural.width());
}

qreal MapViewport::viewY(qreal imageY) const
{
    const QRectF map = mapRect();
    return snap(map.top() + imageY * map.height() / m_natural.height());
}

qreal MapViewport::shownPixels() const
{
    // A level up to 1 % narrower than the map on the screen will do: enlarged
    // that little it looks the same, where the level above may hold four
    // times the pixels (a 10,200-px map fitted to 5,120 device pixels is
    // drawn from its 5,100-px level).
    return mapRect().width() * m_dpr * 0.99;
}

int MapViewport::level(const MapPyramid &pyramid) const
{
    // Goes from the coarsest level down and stops at the first wide enough. A 1600-pixel map shown
    // 500 device pixels wide needs 495, so 400 is passed over and 800, level 1, is used.
    for (int level = pyramid.levels - 1; level > 0; --level) {
        if (pyramid.levelSize(level).width() >= shownPixels())
            return level;
    }
    return 0;
}

QList<TileKey> MapViewport::visibleTiles(const MapPyramid &pyramid, const QString &map, int level) const
{
    const QRectF visible = mapRect().intersected(QRectF(QPointF(0, 0), QSizeF(m_view)));
    const QSize levelSize = pyramid.levelSize(level);
    if (visible.isEmpty() || levelSize.isEmpty() || pyramid.tileSize <= 0)
        return {};
    const QPointF topLeft = mapPoint(visible.topLeft());
    const QPointF bottomRight = mapPoint(visible.bottomRight());
    const qreal toLevelX = qreal(levelSize.width()) / m_natural.width();
    const qreal toLevelY = qreal(levelSize.height()) / m_natural.height();
    const int tile = pyramid.tileSize;
    const auto first = [tile](qreal at) { return std::max(0, int(std::floor(at / tile))); };
    const auto last = [tile](qreal at, int count) {
        // The end is exclusive: with 256-pixel tiles, an area from 256 to 512 gives first 1 and
        // last 1, so a tile merely touched at its edge is left out.
        return std::min(count - 1, int(std::ceil(at / tile)) - 1);
    };
    const int left = first(topLeft.x() * toLevelX), top = first(topLeft.y() * toLevelY);
    const int right = last(bottomRight.x() * toLevelX, pyramid.columns(level));
    const int bottom = last(bottomRight.y() * toLevelY, pyramid.rows(level));

    QList<TileKey> keys;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column)
            keys.append({map, level, column, row});
    }
    const QPointF centre = QRectF(QPointF(0, 0), QSizeF(m_view)).center();
    const auto distance = [&](const TileKey &key) {
        const QPointF d = tileTarget(pyramid, key).center() - centre;
        return d.x() * d.x() + d.y() * d.y();
    };
    // Squared distances order the same as real ones, and the stable sort keeps tiles at equal
    // distance in row order.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const TileKey &a, const TileKey &b) { return distance(a) < distance(b); });
    return keys;
}

QRectF MapViewport::tileTarget(const MapPyramid &pyramid, const TileKey &key) const
{
    const QRect inLevel = pyramid.tileRect(key);
    const QSize levelSize = pyramid.levelSize(key.level);
    if (inLevel.isEmpty() || levelSize.isEmpty())
        return {};
    const qreal toImageX = qreal(m_natural.width()) / levelSize.width();
    const qreal toImageY = qreal(m_natural.height()) / levelSize.height();
    const qreal left = viewX(inLevel.left() * toImageX);
    const qreal top = viewY(inLevel.top() * toImageY);
    // Uses left + width because QRect::right() is one pixel less. The next tile's left edge then
    // comes from the same number and snaps to the same device pixel, leaving no seam.
    const qreal right = viewX((inLevel.left() + inLevel.width()) * toImageX);
    const qreal bottom = viewY((inLevel.top() + inLevel.height()) * toImageY);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace koriv
