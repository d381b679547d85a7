#pragma once

// The home grid's table, with no Qt: one row per tile, in the order the tiles
// fill the grid (row by row). The portal shows it (portal/PortalTiles.h) and
// the address rules take their address tiles from it (AddressRules.h), so that
// the configure step's check, the policy and the grid list the same addresses.

#include "AddressForm.h"

#include <array>
#include <string_view>

namespace koriv {

// What a click on a tile does.
enum class TileAction {
    OpenAddress,   // hand the tile's address to the system's URL launcher
    ShowNotice,    // show the tile's contact notice
    MapCatalogue,  // open the list of maps
};

struct HomeTile
{
    TileAction action;
    std::u16string_view label;     // as the grid shows it
    std::u16string_view logoPath;  // asset path under images/
    // An address tile's; empty for the others.
    std::string_view addressKey;   // in the address file, the policy and the registry
    std::string_view scheme;
    addresses::Form form;
    // A notice tile's; empty for the others.
    std::u16string_view noticeTitle;
    std::u16string_view noticeMessage;
};

// A tile that opens the address of `key`, given in the address file.
constexpr HomeTile addressRow(std::string_view key, std::u16string_view label, std::string_view scheme,
                              addresses::Form form, std::u16string_view logoPath)
{
    return {TileAction::OpenAddress, label, logoPath, key, scheme, form, {}, {}};
}

// A tile that shows whom to contact about the service named `label`.
constexpr HomeTile noticeRow(std::u16string_view label, std::u16string_view logoPath, std::u16string_view title,
                             std::u16string_view message)
{
    return {TileAction::ShowNotice, label, logoPath, {}, {}, {}, title, message};
}

// The tile that opens the catalogue of maps.
constexpr HomeTile catalogueRow(std::u16string_view label, std::u16string_view logoPath)
{
    return {TileAction::MapCatalogue, label, logoPath, {}, {}, {}, {}, {}};
}

// Adding a tile is a row here and its logo, images/KorivLogo<Name>.png and its
// @2x copy; an address tile also takes its address in the address files
// (docs/ARCHITECTURE.md, "Adding a tile or a map").
inline constexpr auto homeTiles = std::to_array<HomeTile>({
    addressRow("site", u"Site internet", "http", addresses::Form::Host, u"images/KorivLogoSite.png"),
    addressRow("webmail", u"Messagerie Pro", "https", addresses::Form::Host, u"images/KorivLogoMail.png"),
    addressRow("meet", u"KORIV Meet", "https", addresses::Form::Host, u"images/KorivLogoMeet.png"),
    addressRow("intranet", u"Intranet", "http", addresses::Form::Host, u"images/KorivLogoIntranet.png"),
    addressRow("vantix", u"VANTIX", "http", addresses::Form::Host, u"images/KorivLogoVantix.png"),
    addressRow("youtube", u"Youtube KORIV", "https", addresses::Form::Channel, u"images/KorivLogoYoutube.png"),
    addressRow("facebook", u"Facebook KORIV", "https", addresses::Form::People, u"images/KorivLogoFacebook.png"),
    catalogueRow(u"KTVS", u"images/KorivLogoKTVS.png"),
    addressRow("annuaire", u"Annuaire KORIV", "http", addresses::Form::Host, u"images/KorivLogoAnnuaire.png"),
    noticeRow(u"BROXEN", u"images/KorivLogoBroxen.png", u"Info BROXEN",
              u"Bien vouloir prendre attache avec la Direction Generale des Travaux d'Infrastructures du KORIV"),
    noticeRow(u"ULMI", u"images/KorivLogoULMI.png", u"Info ULMI",
              u"Bien vouloir prendre attache avec la Division des Ouvrages d'Art du KORIV"),
});

} // namespace koriv
