#pragma once

#include <QString>

#include <cstddef>

namespace koriv {

// One tile of a map's pyramid. Level 0 is the map at full size; level n is
// the map scaled by 1/2^n, each side rounded up; the last level fits in one
// tile. Columns and rows count tiles from the level's top left.
struct TileKey
{
    QString map;  // the map's asset path
    int level = 0;
    int column = 0;
    int row = 0;

    friend bool operator==(const TileKey &, const TileKey &) = default;
};

size_t qHash(const TileKey &key, size_t seed = 0) noexcept;

} // namespace koriv
