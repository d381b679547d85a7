#pragma once

// Not part of the product's interface: what tests and the fuzzers read of a
// TileMemory. It may change without notice.

#include "TileMemory.h"

namespace koriv {

struct TileMemoryTestAccess
{
    static qsizetype chunkCount(const TileMemory &memory) { return memory.chunkCount(); }
};

} // namespace koriv
