#pragma once

#include "ContactNoticeTexts.h"
#include "addresses/HomeTiles.h"
#include "portal/PortalAddresses.h"  // made from the address file

#include <QStringView>

#include <array>
#include <string_view>

namespace koriv {

// A tile of the home grid as the portal reads it: its row of the grid's table
// (addresses/HomeTiles.h) in Qt's string views, with its address built in.
struct PortalTile
{
    QStringView label;
    QStringView logoPath;  // asset path under images/
    TileAction action;
    QStringView address;   // as built in; empty unless action is OpenAddress
    std::string_view addressKey;  // the address's key in the address file and the policy
    ContactNotice notice;  // what a ShowNotice tile shows
};

// `row` for the portal; a key with no address built in does not compile.
constexpr PortalTile portalTile(const HomeTile &row)
{
    const QStringView address =
        row.action == TileAction::OpenAddress ? portalAddresses::of(row.addressKey) : QStringView();
    const ContactNotice notice = row.action == TileAction::ShowNotice
        ? ContactNotice{QStringView(row.noticeTitle), QStringView(row.noticeMessage), noticeOkLabel}
        : ContactNotice{};
    return {QStringView(row.label), QStringView(row.logoPath), row.action, address, row.addressKey, notice};
}

// The home grid's tiles, in the order they fill it (row by row).
inline constexpr auto portalTiles = [] {
    std::array<PortalTile, homeTiles.size()> tiles{};
    for (size_t i = 0; i < homeTiles.size(); ++i)
        tiles[i] = portalTile(homeTiles[i]);
    return tiles;
}();

inline constexpr int portalTileCount = int(std::size(portalTiles));

} // namespace koriv
