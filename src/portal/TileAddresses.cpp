#include "TileAddresses.h"

namespace koriv {

namespace {

std::vector<addresses::AddressInUse> &table()
{
    static std::vector<addresses::AddressInUse> inUse = builtInAddresses();
    return inUse;
}

} // namespace

std::vector<addresses::AddressInUse> builtInAddresses()
{
    std::vector<addresses::AddressInUse> builtIn;
    for (const PortalTile &tile : portalTiles) {
        if (tile.action == TileAction::OpenAddress)
            builtIn.push_back({tile.addressKey.toString().toStdString(), tile.address.toString().toStdString(), {}});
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
    const QByteArray key = tile.addressKey.toUtf8();
    for (const addresses::AddressInUse &address : table()) {
        if (address.key == key.toStdString())
            return QString::fromStdString(address.value);
    }
    return tile.address.toString();
}

} // namespace koriv
