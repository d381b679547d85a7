/*
 * Holds the list of map sheets to generate and the conversion from pixels to kilometres. Titles
 * come from the portal's own catalogue, and the two lists are checked against each other while the
 * sheets are built: a mismatch in either direction prints a message and ends the program with
 * status 1. The list is built on the first call of mapCatalogue and then shared. The benchmark
 * sheet bypasses these checks.
 */
#include "catalogue.h"

#include "catalogue/MapCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The title the portal's catalogue gives the map of `fileName`; a sheet the
// portal does not list stops the generator.
QString portalTitle(const QString& fileName)
{
    for (const koriv::KtvsCardData& card : koriv::mapCatalogue) {
        if (card.imagePath == QStringLiteral("images/") + fileName)
            return card.title.toString();
    }
    std::fprintf(stderr, "mapgen: the portal's catalogue lists no images/%s\n", qPrintable(fileName));
    std::exit(1);
}

// Kind and scale keep the defaults of MapSpec, a regional map at 1:250000. The title lookup needs
// fileName, so that is set first.
MapSpec regional(const char* code, int w, int h, Coast coast, double relief, double rugged, int lakes,
                 Corner corner)
{
    MapSpec s;
    s.code = QString::fromLatin1(code);
    s.fileName = QStringLiteral("carteKTVS-%1.png").arg(s.code);
    s.title = portalTitle(s.fileName);
    s.width = w;
    s.height = h;
    s.coast = coast;
    s.reliefMetres = relief;
    s.ruggedness = rugged;
    s.lakes = lakes;
    s.titleCorner = corner;
    return s;
}

std::vector<MapSpec> buildCatalogue()
{
    std::vector<MapSpec> maps = {
        regional("OV", 2400, 1700, Coast::West, 900, 0.25, 2, Corner::TopRight),
        regional("BL", 3000, 2100, Coast::None, 1400, 0.5, 3, Corner::TopLeft),
        regional("YS", 2800, 1980, Coast::South, 700, 0.2, 1, Corner::TopLeft),
        regional("AR", 3500, 2480, Coast::None, 2300, 0.85, 2, Corner::TopRight),
        regional("VD", 2600, 1840, Coast::East, 1100, 0.4, 1, Corner::TopLeft),
        regional("IK", 2100, 2970, Coast::None, 3000, 1.0, 3, Corner::TopLeft),
        regional("KV", 3200, 2260, Coast::North, 800, 0.3, 1, Corner::TopRight),
        regional("TM", 2200, 1560, Coast::None, 500, 0.15, 4, Corner::TopRight),
        regional("GV", 3300, 2330, Coast::SouthWest, 1300, 0.5, 1, Corner::TopRight),
        regional("ML", 2900, 2050, Coast::NorthEast, 1800, 0.7, 2, Corner::TopLeft),
        regional("REVUA3", 4961, 3508, Coast::Island, 2500, 0.6, 4, Corner::TopLeft),
        regional("LSV-KLMBA-QNS", 960, 720, Coast::None, 450, 0.1, 1, Corner::TopLeft),
    };
    // These indexes are positions in the list above: 10 is REVUA3 and 11 is LSV-KLMBA-QNS.
    // Inserting or moving a sheet before them means changing the numbers too.
    maps[10].kind = MapKind::Country;
    maps[10].scaleDenominator = 1500000;
    maps[11].kind = MapKind::Triangle;
    maps[11].scaleDenominator = 200000;
    // The reverse check: portalTitle has already caught sheets unknown to the portal, and here a
    // portal card without a sheet is caught. The order of the two lists is not compared.
    for (const koriv::KtvsCardData& card : koriv::mapCatalogue) {
        if (std::none_of(maps.begin(), maps.end(),
                         [&](const MapSpec& s) { return card.imagePath == "images/" + s.fileName; })) {
            std::fprintf(stderr, "mapgen: no sheet for %s\n", qPrintable(card.imagePath.toString()));
            std::exit(1);
        }
    }
    return maps;
}

} // namespace

const std::vector<MapSpec>& mapCatalogue()
{
    // Built once, so the returned reference stays valid and the same for later callers.
    static const std::vector<MapSpec> maps = buildCatalogue();
    return maps;
}

MapSpec benchmarkSpec()
{
    // An A0 sheet scanned at 300 dpi, a little larger: 10,200 x 14,700 px.
    MapSpec s;
    // The title is set directly because portalTitle would end the program for a sheet outside the
    // portal's list.
    s.code = QStringLiteral("BENCH-A0");
    s.fileName = QStringLiteral("carteKTVS-BENCH-A0.png");
    s.title = QStringLiteral("Carte d'essai A0");
    s.width = 10200;
    s.height = 14700;
    s.coast = Coast::SouthWest;
    s.reliefMetres = 2200;
    s.ruggedness = 0.6;
    s.lakes = 3;
    s.scaleDenominator = 100000;
    return s;
}

double kilometresPerPixel(const MapSpec& spec)
{
    // One inch is 0.0254 m, so a printed pixel is about 0.0847 mm. At 1:250000 it covers 21.17 m,
    // giving 0.02117 km; at 1:1500000 it covers 0.127 km.
    const double paperMetresPerPixel = 0.0254 / 300.0;
    return paperMetresPerPixel * spec.scaleDenominator / 1000.0;
}
