#pragma once

// Not part of the product's interface: what tests and the benchmark read from
// the home page's grid.

#include "CustomScrollViewPage.h"

namespace koriv {

struct Q_AUTOTEST_EXPORT CustomScrollViewPageTestAccess
{
    // The tile of portalTiles[index].
    static Tile *tile(const CustomScrollViewPage &grid, int index) { return grid.m_tiles.at(size_t(index)); }
};

} // namespace koriv
