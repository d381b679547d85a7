#pragma once

// The rules an address of the home grid follows, with no Qt: the configure
// step's check of the address file (tools/addresscheck) and the portal's
// reading of the organisation's policy both use them.

#include "AddressForm.h"
#include "HomeTiles.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace koriv::addresses {

struct AddressTile
{
    std::string_view key;      // in the address file, the policy and the registry
    std::u16string_view label; // the tile's label, as the home grid shows it
    std::string_view scheme;
    Form form;
};

// The address tiles of the home grid's table (HomeTiles.h), in grid order: the
// one list of address keys, which the configure step's check, the address
// header it makes and the policy follow.
inline constexpr auto addressTiles = [] {
    constexpr size_t count = size_t(std::count_if(homeTiles.begin(), homeTiles.end(), [](const HomeTile &tile) {
        return tile.action == TileAction::OpenAddress;
    }));
    std::array<AddressTile, count> tiles{};
    size_t next = 0;
    for (const HomeTile &tile : homeTiles) {
        if (tile.action == TileAction::OpenAddress)
            tiles[next++] = {tile.addressKey, tile.label, tile.scheme, tile.form};
    }
    return tiles;
}();

// Each key once: the address file and the policy name a tile by it.
static_assert(
    [] {
        for (size_t i = 0; i < addressTiles.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (addressTiles[i].key == addressTiles[j].key)
                    return false;
            }
        }
        return true;
    }(),
    "two address tiles have the same key");

// The tile of `key`, or null for an unknown key.
const AddressTile *findTile(std::string_view key);

// The tile of `key`, for the constant tables: an unknown key does not compile.
constexpr const AddressTile &addressTile(std::string_view key)
{
    for (const AddressTile &tile : addressTiles) {
        if (tile.key == key)
            return tile;
    }
    throw "no address tile has this key";
}

// "site, webmail, ..." in grid order.
std::string knownKeys();

// `tile`'s label in UTF-8.
std::string labelOf(const AddressTile &tile);

// "<key> (tile "<label>")", as faults name a tile.
std::string tileName(const AddressTile &tile);

// The rule that `value` breaks as `tile`'s address on its own, or nothing.
std::optional<std::string> checkAddress(const AddressTile &tile, std::string_view value);

// The host name of an address that passed checkAddress.
std::string hostOf(const AddressTile &tile, std::string_view value);

// One address of a whole set, and how faults refer to where it was given
// ("on line 3", "as built in").
struct PlacedAddress
{
    std::string_view key;
    std::string value;
    std::string origin;
};

struct SetFault
{
    std::string_view key;          // the address that breaks the rule
    std::string_view clashesWith;  // the one it repeats the host of, or site
    std::string rule;
};

// The rules on the host-only addresses of `set` (each valid alone, one
// per key): hosts of their own, all in the domain of site's host, taken as
// its last two labels. The first fault in grid order, or nothing.
std::optional<SetFault> checkHosts(std::span<const PlacedAddress> set);

} // namespace koriv::addresses
