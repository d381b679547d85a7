#pragma once

#include "portal/PortalAddresses.h"  // made from the address file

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
// Adding a tile is a line here and its logo in the resources.
inline constexpr auto portalTiles = std::to_array<PortalTile>({
    {u"Site internet", u"images/KorivLogoSite.png", TileAction::OpenAddress, portalAddresses::site},
    {u"Messagerie Pro", u"images/KorivLogoMail.png", TileAction::OpenAddress, portalAddresses::webmail},
    {u"KORIV Meet", u"images/KorivLogoMeet.png", TileAction::OpenAddress, portalAddresses::meet},
    {u"Intranet", u"images/KorivLogoIntranet.png", TileAction::OpenAddress, portalAddresses::intranet},
    {u"VANTIX", u"images/KorivLogoVantix.png", TileAction::OpenAddress, portalAddresses::vantix},
    {u"Youtube KORIV", u"images/KorivLogoYoutube.png", TileAction::OpenAddress, portalAddresses::youtube},
    {u"Facebook KORIV", u"images/KorivLogoFacebook.png", TileAction::OpenAddress, portalAddresses::facebook},
    {u"KTVS", u"images/KorivLogoKTVS.png", TileAction::MapCatalogue, {}},
    {u"Annuaire KORIV", u"images/KorivLogoAnnuaire.png", TileAction::OpenAddress, portalAddresses::annuaire},
    {u"BROXEN", u"images/KorivLogoBroxen.png", TileAction::BroxenNotice, {}},
    {u"ULMI", u"images/KorivLogoULMI.png", TileAction::UlmiNotice, {}},
});

inline constexpr int portalTileCount = int(std::size(portalTiles));

} // namespace koriv
