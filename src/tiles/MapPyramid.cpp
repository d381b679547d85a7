/*
 * Derives level sizes, tile counts and tile rectangles by arithmetic alone; each level halves the
 * full size once more, rounding up.
 */
#include "MapPyramid.h"

#include <algorithm>

namespace koriv {

namespace {

// n / 2^level, rounded up, for n > 0.
int halvedUp(int n, int level)
{
    // In 64 bits, so that adding the divisor cannot overflow: 1001 at level 2 gives (1001 + 3) / 4
    // = 251.
    const qint64 divisor = qint64(1) << level;
    return int((qint64(n) + divisor - 1) / divisor);
}

int tilesAcross(int pixels, int tileSize)
{
    return tileSize > 0 ? (pixels + tileSize - 1) / tileSize : 0;
}

} // namespace

QSize MapPyramid::levelSize(int level) const
{
    if (level < 0 || level >= levels || natural.isEmpty())
        return {};
    return {halvedUp(natural.width(), level), halvedUp(natural.height(), level)};
}

int MapPyramid::columns(int level) const
{
    return tilesAcross(levelSize(level).width(), tileSize);
}

int MapPyramid::rows(int level) const
{
    return tilesAcross(levelSize(level).height(), tileSize);
}

QRect MapPyramid::tileRect(const TileKey &key) const
{
    // A level out of range has no columns, so it is refused here too.
    if (key.column < 0 || key.row < 0 || key.column >= columns(key.level) || key.row >= rows(key.level))
        return {};
    const QSize size = levelSize(key.level);
    const int left = key.column * tileSize;
    const int top = key.row * tileSize;
    // Edge tiles are cut to the level: at width 600 with tiles of 256, column 2 starts at 512 and
    // is 88 wide.
    return {left, top, std::min(tileSize, size.width() - left), std::min(tileSize, size.height() - top)};
}

} // namespace koriv
