// Writes the Group Policy templates of the address tiles: the ADMX and its
// ADML in each language, from the address table and the address file built
// in, whose addresses the ADML quote as examples.
//
//   policygen ADDRESS_FILE OUTPUT_DIRECTORY
//
// writes OUTPUT_DIRECTORY/koriv-portal.admx and
// OUTPUT_DIRECTORY/<language>/koriv-portal.adml. The configure step has
// checked the address file already; a tile it has no address for stops this.

#include "Adml.h"
#include "Admx.h"
#include "Wording.h"

#include "addresses/AddressFile.h"
#include "addresses/AddressRules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace koriv;

// The address of each tile in `content`, in grid order, or nothing if a
// tile has none (named in `missing`).
std::optional<std::vector<std::string>> builtInAddresses(std::string_view content, std::string &missing)
{
    const addresses::ParsedFile parsed = addresses::parseAddressFile(content);
    std::vector<std::string> found;
    for (const addresses::AddressTile &tile : addresses::addressTiles) {
        const auto line = std::find_if(parsed.lines.begin(), parsed.lines.end(),
                                       [&tile](const addresses::AddressLine &l) { return l.key == tile.key; });
        if (line == parsed.lines.end()) {
            missing = addresses::tileName(tile);
            return std::nullopt;
        }
        found.push_back(line->value);
    }
    return found;
}

bool write(const std::filesystem::path &path, const std::string &content)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
        std::fprintf(stderr, "policygen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ADDRESS_FILE OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string content;
    bool absent = false;
    if (const std::string error = addresses::readRegularFile(argv[1], content, absent); !error.empty()) {
        std::fprintf(stderr, "policygen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::string missing;
    const std::optional<std::vector<std::string>> builtIn = builtInAddresses(content, missing);
    if (!builtIn) {
        std::fprintf(stderr, "policygen: %s: no address for %s\n", argv[1], missing.c_str());
        return 1;
    }
    const std::filesystem::path out = argv[2];
    bool written = write(out / "koriv-portal.admx", policygen::admx());
    for (const policygen::Wording &wording : policygen::languages())
        written = write(out / wording.language / "koriv-portal.adml", policygen::adml(wording, *builtIn)) && written;
    return written ? 0 : 1;
}
