/*
 * Holds the home grid's table, one row per tile with its label, logo path, action and address.
 * Rows that open an address name a constant of the header made from the address file; the others
 * leave it empty.
 */
#include "PortalTiles.h"

#include "portal/PortalAddresses.h"  // made from the address file

namespace koriv {

namespace address = portalAddresses;

// Position matters: the first row takes the page's focus, and moving a row moves its cell. In four
// columns the fifth row starts the grid's second line.
const std::array<PortalTile, 11> portalTiles{{
    {u"Site internet", u"images/KorivLogoSite.png", TileAction::OpenAddress, address::site},
    {u"Messagerie Pro", u"images/KorivLogoMail.png", TileAction::OpenAddress, address::webmail},
    {u"KORIV Meet", u"images/KorivLogoMeet.png", TileAction::OpenAddress, address::meet},
    {u"Intranet", u"images/KorivLogoIntranet.png", TileAction::OpenAddress, address::intranet},
    {u"VANTIX", u"images/KorivLogoVantix.png", TileAction::OpenAddress, address::vantix},
    {u"Youtube KORIV", u"images/KorivLogoYoutube.png", TileAction::OpenAddress, address::youtube},
    {u"Facebook KORIV", u"images/KorivLogoFacebook.png", TileAction::OpenAddress, address::facebook},
    {u"KTVS", u"images/KorivLogoKTVS.png", TileAction::MapCatalogue, {}},
    {u"Annuaire KORIV", u"images/KorivLogoAnnuaire.png", TileAction::OpenAddress, address::annuaire},
    {u"BROXEN", u"images/KorivLogoBroxen.png", TileAction::BroxenNotice, {}},
    {u"ULMI", u"images/KorivLogoULMI.png", TileAction::UlmiNotice, {}},
}};

} // namespace koriv
