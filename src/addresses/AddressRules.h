#pragma once

// The rules an address of the home grid follows, with no Qt: the configure
// step's check of the address file (tools/addresscheck) and the portal's
// reading of the organisation's policy both use them.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace koriv::addresses {

// host = scheme and host name only; channel = /channel/<identifier>;
// people = /people/<name>/<number>/.
enum class Form { Host, Channel, People };

struct AddressTile
{
    std::string_view key;
    std::string_view label;
    std::string_view scheme;
    Form form;
};

// The address tiles, in grid order.
inline constexpr std::array<AddressTile, 8> addressTiles = {{
    {"site", "Site internet", "http", Form::Host},
    {"webmail", "Messagerie Pro", "https", Form::Host},
    {"meet", "KORIV Meet", "https", Form::Host},
    {"intranet", "Intranet", "http", Form::Host},
    {"vantix", "VANTIX", "http", Form::Host},
    {"youtube", "Youtube KORIV", "https", Form::Channel},
    {"facebook", "Facebook KORIV", "https", Form::People},
    {"annuaire", "Annuaire KORIV", "http", Form::Host},
}};

// The tile of `key`, or null for an unknown key.
const AddressTile *findTile(std::string_view key);

// "site, webmail, ..." in grid order.
std::string knownKeys();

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

// The rules on the six host-only addresses of `set` (each valid alone, one
// per key): hosts of their own, all in the domain of site's host, taken as
// its last two labels. The first fault in grid order, or nothing.
std::optional<SetFault> checkHosts(std::span<const PlacedAddress> set);

} // namespace koriv::addresses
