// The fuzzers open only the packages they are given: no package is built
// with them, so the one the portal would look for has no size and no index.
#include "tiles/BuiltTilePackage.h"

namespace koriv {

BuiltTilePackage builtTilePackage()
{
    return {0, ""};
}

} // namespace koriv
