/*
 * Hashes the same four fields that equality compares, so equal keys hash alike.
 */
#include "TileKey.h"

#include <QHashFunctions>

namespace koriv {

size_t qHash(const TileKey &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.map, key.level, key.column, key.row);
}

} // namespace koriv
