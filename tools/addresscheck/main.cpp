// The configure step's check of the address file, built for the build
// machine: reads the file given, checks it with the portal's own rules and
// prints its addresses as "key=address" lines in grid order; or, at the first
// fault, prints "<file>:<line>: <key> (tile "<label>"): <rule>" and exits 1.

#include "addresses/AddressFile.h"
#include "addresses/AddressRules.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace koriv::addresses;

namespace {

// Carries a finished message from refuse() up to main(), which prints it as it stands.
struct Refusal
{
    std::string line;
};

// Does not return: it throws, so the lines after a call may count on the condition it guards, as
// those after the findTile() check count on a non-null tile.
void refuse(const std::string &where, const std::string &what)
{
    throw Refusal{where + ": " + what};
}

// Checks lines one by one, then that no tile is missing, then the hosts across the whole set. The
// result is in file order; main() puts it in grid order.
std::vector<PlacedAddress> checkedAddresses(const std::string &file, std::string_view content)
{
    const ParsedFile parsed = parseAddressFile(content);
    std::vector<PlacedAddress> set;
    // Runs parallel to addressTiles; 0 means that the tile has no line yet.
    std::vector<int> lineOf(addressTiles.size(), 0);
    // Faults in file order: a malformed line stops the check where it is.
    auto malformed = parsed.malformed.begin();
    for (const AddressLine &line : parsed.lines) {
        if (malformed != parsed.malformed.end() && malformed->number < line.number)
            refuse(file + ":" + std::to_string(malformed->number), malformed->rule);
        const std::string at = file + ":" + std::to_string(line.number);
        const AddressTile *tile = findTile(line.key);
        if (!tile)
            refuse(at, "unknown key \"" + line.key + "\": the keys are " + knownKeys());
        const std::string where = at + ": " + tileName(*tile);
        // findTile() points into addressTiles, so the difference is the tile's index. The
        // reference lets the assignment below record the line.
        int &first = lineOf[size_t(tile - addressTiles.data())];
        if (first)
            refuse(where, "set a second time: it was first set on line " + std::to_string(first));
        if (const std::optional<std::string> rule = checkAddress(*tile, line.value))
            refuse(where, *rule);
        first = line.number;
        set.push_back({tile->key, line.value, "on line " + std::to_string(line.number)});
    }
    // Catches a malformed line that follows the last good one, or a file with no good lines.
    if (malformed != parsed.malformed.end())
        refuse(file + ":" + std::to_string(malformed->number), malformed->rule);
    for (size_t i = 0; i < addressTiles.size(); ++i) {
        if (!lineOf[i])
            refuse(file, tileName(addressTiles[i]) + " is missing: add a line \"" + std::string(addressTiles[i].key)
                             + " = " + std::string(addressTiles[i].scheme) + "://...\"");
    }
    // Runs last because it needs the whole set; by now lineOf holds a real line for the tile at
    // fault.
    if (const std::optional<SetFault> fault = checkHosts(set)) {
        const size_t tile = size_t(findTile(fault->key) - addressTiles.data());
        refuse(file + ":" + std::to_string(lineOf[tile]) + ": " + tileName(addressTiles[tile]), fault->rule);
    }
    return set;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <address file>\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    try {
        std::string content;
        bool missing = false;
        // An empty error string means that the file was read.
        if (const std::string error = readRegularFile(file, content, missing); !error.empty()) {
            if (missing || error == "not a regular file")
                refuse(file, "no such file: give the address file with -DKORIV_ADDRESSES=<file>");
            refuse(file, "cannot be read (" + error + ")");
        }
        std::vector<PlacedAddress> set = checkedAddresses(file, content);
        for (const AddressTile &tile : addressTiles) {
            // Always finds an entry, since checkedAddresses() returns only when no tile is
            // missing.
            const auto address = std::find_if(set.begin(), set.end(), [&tile](const PlacedAddress &a) { return a.key == tile.key; });
            std::printf("%s=%s\n", std::string(tile.key).c_str(), address->value.c_str());
        }
    } catch (const Refusal &refusal) {
        // Goes to stdout like the list, so the exit code tells the two apart.
        std::printf("%s\n", refusal.line.c_str());
        return 1;
    }
    return 0;
}
