#pragma once

#include <QStringView>

#include <array>

namespace koriv {

// What a click on a tile does.
enum class TileAction {
    OpenAddress,   // hand the tile's address to the system's URL launcher
    BroxenNotice,  // show the BROXEN contact notice
    UlmiNotice,    // show the ULMI contact notice
    MapCatalogue,  // open the list of maps
};

struct PortalTile
{
    QStringView label;
    QStringView logoPath;  // asset path under images/
    TileAction action;
    QStringView address;   // empty unless action is OpenAddress
};

// The home grid's tiles, in the order they fill it (row by row, four a row).
extern const std::array<PortalTile, 11> portalTiles;

} // namespace koriv
