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
    QStringView address;   // as built in; empty unless action is OpenAddress
    QStringView addressKey;  // the address's key in the address file and the policy
};

// The home grid's tiles, in the order they fill it (row by row, four a row).
// Adding a tile is a line here and its logo in the resources.
inline constexpr auto portalTiles = std::to_array<PortalTile>({
    {u"Site internet", u"images/KorivLogoSite.png", TileAction::OpenAddress, portalAddresses::site, u"site"},
    {u"Messagerie Pro", u"images/KorivLogoMail.png", TileAction::OpenAddress, portalAddresses::webmail, u"webmail"},
    {u"KORIV Meet", u"images/KorivLogoMeet.png", TileAction::OpenAddress, portalAddresses::meet, u"meet"},
    {u"Intranet", u"images/KorivLogoIntranet.png", TileAction::OpenAddress, portalAddresses::intranet, u"intranet"},
    {u"VANTIX", u"images/KorivLogoVantix.png", TileAction::OpenAddress, portalAddresses::vantix, u"vantix"},
    {u"Youtube KORIV", u"images/KorivLogoYoutube.png", TileAction::OpenAddress, portalAddresses::youtube, u"youtube"},
    {u"Facebook KORIV", u"images/KorivLogoFacebook.png", TileAction::OpenAddress, portalAddresses::facebook, u"facebook"},
    {u"KTVS", u"images/KorivLogoKTVS.png", TileAction::MapCatalogue, {}, {}},
    {u"Annuaire KORIV", u"images/KorivLogoAnnuaire.png", TileAction::OpenAddress, portalAddresses::annuaire, u"annuaire"},
    {u"BROXEN", u"images/KorivLogoBroxen.png", TileAction::BroxenNotice, {}, {}},
    {u"ULMI", u"images/KorivLogoULMI.png", TileAction::UlmiNotice, {}, {}},
});

inline constexpr int portalTileCount = int(std::size(portalTiles));

} // namespace koriv
