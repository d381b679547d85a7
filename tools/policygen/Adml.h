#pragma once

// An ADML: the ADMX's strings and text boxes in one language, each tile's
// policy explained by the form of its address, with the address built in as
// the example.

#include "Wording.h"

#include <span>
#include <string>

namespace koriv::policygen {

// `builtIn` holds the address built in for each tile, in grid order.
std::string adml(const Wording &wording, std::span<const std::string> builtIn);

} // namespace koriv::policygen
