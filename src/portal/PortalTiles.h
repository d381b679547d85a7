#pragma once

#include "ContactNoticeTexts.h"
#include "addresses/AddressRules.h"
#include "portal/PortalAddresses.h"  // made from the address file

#include <QStringView>

#include <array>
#include <string_view>

namespace koriv {

// What a click on a tile does.
enum class TileAction {
    OpenAddress,   // hand the tile's address to the system's URL launcher
    ShowNotice,    // show the tile's contact notice
    MapCatalogue,  // open the list of maps
};

struct PortalTile
{
    QStringView label;
    QStringView logoPath;  // asset path under images/
    TileAction action;
    QStringView address;   // as built in; empty unless action is OpenAddress
    std::string_view addressKey;  // the address's key in the address file and the policy
    ContactNotice notice;  // what a ShowNotice tile shows
};

// A tile that opens the address of `key`: its label and rules are the address
// table's (addresses/AddressRules.h), its address the address file's.
constexpr PortalTile addressRow(std::string_view key, QStringView logoPath)
{
    return {QStringView(addresses::addressTile(key).label), logoPath, TileAction::OpenAddress,
            portalAddresses::of(key), key, {}};
}

// A tile that shows whom to contact about the service named `label`.
constexpr PortalTile noticeRow(QStringView label, QStringView logoPath, QStringView title, QStringView message)
{
    return {label, logoPath, TileAction::ShowNotice, {}, {}, {title, message, noticeOkLabel}};
}

// The tile that opens the catalogue of maps.
constexpr PortalTile catalogueRow(QStringView label, QStringView logoPath)
{
    return {label, logoPath, TileAction::MapCatalogue, {}, {}, {}};
}

// The home grid's tiles, in the order they fill it (row by row). Adding a
// tile is a row here and its logo, images/KorivLogo<Name>.png and its @2x
// copy; an address tile also takes its key in the address table and a line in
// the address files.
inline constexpr auto portalTiles = std::to_array<PortalTile>({
    addressRow("site", u"images/KorivLogoSite.png"),
    addressRow("webmail", u"images/KorivLogoMail.png"),
    addressRow("meet", u"images/KorivLogoMeet.png"),
    addressRow("intranet", u"images/KorivLogoIntranet.png"),
    addressRow("vantix", u"images/KorivLogoVantix.png"),
    addressRow("youtube", u"images/KorivLogoYoutube.png"),
    addressRow("facebook", u"images/KorivLogoFacebook.png"),
    catalogueRow(u"KTVS", u"images/KorivLogoKTVS.png"),
    addressRow("annuaire", u"images/KorivLogoAnnuaire.png"),
    noticeRow(u"BROXEN", u"images/KorivLogoBroxen.png", u"Info BROXEN",
              u"Bien vouloir prendre attache avec la Direction Generale des Travaux d'Infrastructures du KORIV"),
    noticeRow(u"ULMI", u"images/KorivLogoULMI.png", u"Info ULMI",
              u"Bien vouloir prendre attache avec la Division des Ouvrages d'Art du KORIV"),
});

inline constexpr int portalTileCount = int(std::size(portalTiles));

// The address tiles stand in the grid in the address table's order, each once:
// the address check, the policy and the addresses in use list them so.
constexpr bool addressTilesInTableOrder()
{
    size_t next = 0;
    for (const PortalTile &tile : portalTiles) {
        if (tile.action != TileAction::OpenAddress)
            continue;
        if (next == addresses::addressTiles.size() || addresses::addressTiles[next].key != tile.addressKey)
            return false;
        ++next;
    }
    return next == addresses::addressTiles.size();
}
static_assert(addressTilesInTableOrder(), "the grid's address tiles must follow the address table, each once");

} // namespace koriv
