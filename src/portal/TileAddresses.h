#pragma once

#include "PortalTiles.h"
#include "addresses/AddressPolicy.h"

#include <QString>

namespace koriv {

// The address `tile` opens: the one the policy gave at start-up when it gave
// a valid one, else the one built in.
QString tileAddress(const PortalTile &tile);

// The addresses built in, one per address tile in grid order.
std::vector<addresses::AddressInUse> builtInAddresses();

// The addresses in use, as the last call to useAddresses left them (the
// built-in ones until then).
const std::vector<addresses::AddressInUse> &addressesInUse();

// Makes `inUse` the addresses that tiles open. Called at start-up, before any
// window is made.
void useAddresses(const std::vector<addresses::AddressInUse> &inUse);

} // namespace koriv
