/*
 * Keeps one table of addresses by key for the whole process: it starts as the built-in ones,
 * useAddresses replaces it whole, and tileAddress reads it.
 */
#include "TileAddresses.h"

namespace koriv {

namespace {

std::vector<addresses::AddressInUse> &table()
{
    // Filled on the first call, whichever function makes it.
    static std::vector<addresses::AddressInUse> inUse = builtInAddresses();
    return inUse;
}

} // namespace

std::vector<addresses::AddressInUse> builtInAddresses()
{
    std::vector<addresses::AddressInUse> builtIn;
    for (const PortalTile &tile : portalTiles) {
        if (tile.action == TileAction::OpenAddress)
            builtIn.push_back({std::string(tile.addressKey), tile.address.toString().toStdString(), {}});
    }
    return builtIn;
}

const std::vector<addresses::AddressInUse> &addressesInUse()
{
    return table();
}

void useAddresses(const std::vector<addresses::AddressInUse> &inUse)
{
    table() = inUse;
}

QString tileAddress(const PortalTile &tile)
{
    for (const addresses::AddressInUse &address : table()) {
        if (address.key == tile.addressKey)
            return QString::fromStdString(address.value);
    }
    // Reached when the table has no entry for the tile's key, as after useAddresses with a partial
    // list.
    return tile.address.toString();
}

} // namespace koriv
