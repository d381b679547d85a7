#pragma once

// The ADMX: one machine policy per address tile, in grid order, each writing
// the one registry value the portal reads for that tile.

#include <string>

namespace koriv::policygen {

std::string admx();

} // namespace koriv::policygen
