#pragma once

#include "MapViewport.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace koriv {

// Which tiles a view of one map needs, what it can draw of them now, and
// whether that drawing is complete: the decisions between a viewport and the
// tiles at hand, kept apart from any widget.
//
// A view is drawn from one level of the pyramid, the one its zoom needs
// (MapViewport::level); the tiles of that level that cover the visible map
// are what it waits for. Until one arrives, the finest coarser tile at hand
// stands in, cut to its area. The coarsest level fits in one tile and is
// asked for first, since it can stand in anywhere. A tile that failed to
// decode is never asked for again and its area stays empty: the view is
// complete without it.
class MapCoverage
{
public:
    // The tile when it is at hand, else a null image. Never waits.
    using TileAtHand = std::function<QImage(const TileKey &)>;

    // One visible tile's place in a frame and what fills it.
    struct Piece
    {
        enum class Fill { Tile, StandIn, Failed, Blank };

        TileKey key;
        QRectF target;  // in the view, edges on device pixels
        Fill fill = Fill::Blank;
        QImage image;   // the tile itself, or the coarser one standing in
        TileKey from;   // which tile `image` is
        QRectF source;  // the part of `image` that covers `target`
    };

    MapCoverage(QString map, const MapPyramid &pyramid);

    const MapPyramid &pyramid() const { return m_pyramid; }

    // The level the view is drawn from, and its tiles that cover the visible
    // map, from the view's centre outwards (failed ones included).
    int level(const MapViewport &viewport) const;
    QList<TileKey> visible(const MapViewport &viewport) const;
    // What to ask the tile source for, most wanted first: the coarsest
    // level's tiles, then the visible ones. Never a tile that failed.
    QList<TileKey> wanted(const MapViewport &viewport) const;

    // What to paint of the view where it meets `dirty`.
    struct Frame
    {
        int level = 0;
        int visible = 0;      // tiles of that level covering the visible map
        QList<Piece> pieces;  // those of them whose targets meet `dirty`
    };
    Frame frame(const MapViewport &viewport, const TileAtHand &atHand, const QRectF &dirty) const;
    // Whether every visible tile is at hand or has failed: full detail.
    bool complete(const MapViewport &viewport, const TileAtHand &atHand) const;

    void markFailed(const TileKey &key) { m_failed.insert(key); }
    bool hasFailed(const TileKey &key) const { return m_failed.contains(key); }

private:
    // Fills `piece` from its tile or the finest coarser tile at hand.
    void fill(Piece &piece, const TileAtHand &atHand) const;

    QString m_map;
    MapPyramid m_pyramid;
    QSet<TileKey> m_failed;
};

} // namespace koriv
