// The home grid as its table (addresses/HomeTiles.h) and the grid's geometry lay it out, for the
// scripts that click the portal's tiles (portal-under-wine.sh): one line per
// cell of a body <width> pixels wide, row by row,
//   <index> <kind> <key> <x> <y> <size>
// kind: address, notice, catalogue, or empty for a cell past the last tile;
// key: the address key, or "-". The cell's place and size in the body's
// pixels, rounded.
//   tile-grid.exe <width>
#include "addresses/HomeTiles.h"
#include "portal/GridMetrics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace koriv;

namespace {

const char *kindOf(TileAction action)
{
    switch (action) {
    case TileAction::OpenAddress:
        return "address";
    case TileAction::ShowNotice:
        return "notice";
    case TileAction::MapCatalogue:
        return "catalogue";
    }
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tile-grid.exe <width>\n");
        return 2;
    }
    const GridMetrics grid = GridMetrics::forWidth(std::atof(argv[1]));
    for (int i = 0; i < grid.rowCount * grid.columnCount; ++i) {
        const QRectF cell = grid.cellRect(i);
        const bool tile = size_t(i) < homeTiles.size();
        const std::string key = tile && !homeTiles[i].addressKey.empty() ? std::string(homeTiles[i].addressKey) : "-";
        std::printf("%d %s %s %ld %ld %ld\n", i, tile ? kindOf(homeTiles[i].action) : "empty", key.c_str(),
                    std::lround(cell.x()), std::lround(cell.y()), std::lround(cell.width()));
    }
    return 0;
}
