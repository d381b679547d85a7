/*
 * Turns a viewport into tile requests and paint pieces for one map. wanted() lists the tiles to
 * ask for, frame() gives each visible tile that meets the dirty area its image through fill(), and
 * complete() tells whether any visible tile is still awaited. Images come from the caller's lookup
 * and are not kept here; the failed tiles are remembered between calls and affect all three.
 */
#include "MapCoverage.h"

#include <algorithm>
#include <utility>

namespace koriv {

MapCoverage::MapCoverage(QString map, const MapPyramid &pyramid)
    : m_map(std::move(map))
    , m_pyramid(pyramid)
{
}

int MapCoverage::level(const MapViewport &viewport) const
{
    return viewport.level(m_pyramid);
}

QList<TileKey> MapCoverage::visible(const MapViewport &viewport) const
{
    return viewport.visibleTiles(m_pyramid, m_map, level(viewport));
}

QList<TileKey> MapCoverage::wanted(const MapViewport &viewport) const
{
    QList<TileKey> keys;
    const int top = m_pyramid.levels - 1;
    // At the top level visible() already supplies these tiles, so adding them here would list them
    // twice.
    if (level(viewport) != top) {
        for (int row = 0; row < m_pyramid.rows(top); ++row) {
            for (int column = 0; column < m_pyramid.columns(top); ++column)
                keys.append({m_map, top, column, row});
        }
    }
    keys += visible(viewport);
    keys.removeIf([this](const TileKey &key) { return m_failed.contains(key); });
    return keys;
}

MapCoverage::Frame MapCoverage::frame(const MapViewport &viewport, const TileAtHand &atHand,
                                      const QRectF &dirty) const
{
    Frame frame;
    frame.level = level(viewport);
    const QList<TileKey> keys = viewport.visibleTiles(m_pyramid, m_map, frame.level);
    // Counted before the dirty test: with 12 visible tiles and 2 touched by a repaint, this is 12
    // while pieces holds 2.
    frame.visible = int(keys.size());
    for (const TileKey &key : keys) {
        const QRectF target = viewport.tileTarget(m_pyramid, key);
        if (!target.intersects(dirty))
            continue;
        Piece piece;
        piece.key = key;
        piece.target = target;
        fill(piece, atHand);
        frame.pieces.append(std::move(piece));
    }
    return frame;
}

void MapCoverage::fill(Piece &piece, const TileAtHand &atHand) const
{
    const TileKey &key = piece.key;
    if (m_failed.contains(key)) {
        piece.fill = Piece::Fill::Failed;
        return;
    }
    if (QImage tile = atHand(key); !tile.isNull()) {
        piece.fill = Piece::Fill::Tile;
        piece.from = key;
        piece.source = QRectF(tile.rect());
        piece.image = std::move(tile);
        return;
    }
    // The finest coarser tile at hand: the one `up` levels above covers this
    // tile's area at 1/2^up of its size, cut from its own level's pixels.
    const QRect inLevel = m_pyramid.tileRect(key);
    const QSize levelSize = m_pyramid.levelSize(key.level);
    for (int up = 1; key.level + up < m_pyramid.levels; ++up) {
        // Each level up halves the indices: column 5, row 3 becomes 2, 1 and then 1, 0.
        const TileKey coarser{m_map, key.level + up, key.column >> up, key.row >> up};
        if (m_failed.contains(coarser))
            continue;
        QImage tile = atHand(coarser);
        if (tile.isNull())
            continue;
        const QSize coarserSize = m_pyramid.levelSize(coarser.level);
        // Taken from the real level sizes, since halving may not be exact: 501 over 1001 pixels
        // gives about 0.5005.
        const qreal sx = qreal(coarserSize.width()) / levelSize.width();
        const qreal sy = qreal(coarserSize.height()) / levelSize.height();
        const QRect coarserRect = m_pyramid.tileRect(coarser);
        const QRectF source(inLevel.left() * sx - coarserRect.left(), inLevel.top() * sy - coarserRect.top(),
                            inLevel.width() * sx, inLevel.height() * sy);
        piece.fill = Piece::Fill::StandIn;
        piece.from = coarser;
        // Clipped so that rounding cannot reach past the image's edge; needs the tile's rect, so
        // it comes before the move.
        piece.source = source.intersected(QRectF(tile.rect()));
        piece.image = std::move(tile);
        return;
    }
    piece.fill = Piece::Fill::Blank;
}

bool MapCoverage::complete(const MapViewport &viewport, const TileAtHand &atHand) const
{
    const QList<TileKey> keys = visible(viewport);
    // all_of is true for an empty list, so a view with no visible tiles is ruled out first.
    return !keys.isEmpty() && std::all_of(keys.cbegin(), keys.cend(), [&](const TileKey &key) {
        return m_failed.contains(key) || !atHand(key).isNull();
    });
}

} // namespace koriv
