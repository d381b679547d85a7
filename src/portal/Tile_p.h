#pragma once

// Not part of the product's interface: what tests read from a tile.

#include "Tile.h"

namespace koriv {

struct Q_AUTOTEST_EXPORT TileTestAccess
{
    static QLabel *label(const Tile &tile) { return tile.m_label; }
    static QRect innerRect(const Tile &tile) { return tile.innerRect(); }
};

} // namespace koriv
