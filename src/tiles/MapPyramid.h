#pragma once

#include "TileKey.h"

#include <QRect>
#include <QSize>

namespace koriv {

// The shape of a map's pyramid, known without decoding anything.
struct MapPyramid
{
    QSize natural;     // the full-size map, in pixels
    int tileSize = 0;  // tiles are this many pixels square; those on the right and bottom edges are smaller
    int levels = 0;    // level levels - 1 is the first to fit in one tile

    QSize levelSize(int level) const;
    int columns(int level) const;
    int rows(int level) const;
    // Where a tile lies in its level, in that level's pixels.
    QRect tileRect(const TileKey &key) const;
};

} // namespace koriv
