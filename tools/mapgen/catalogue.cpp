#include "catalogue.h"

namespace {

MapSpec regional(const char* code, const char* title, int w, int h, Coast coast,
                 double relief, double rugged, int lakes, Corner corner)
{
    MapSpec s;
    s.code = QString::fromLatin1(code);
    s.fileName = QStringLiteral("carteKTVS-%1.png").arg(s.code);
    s.title = QString::fromUtf8(title);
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
        regional("OV", "Région de l'Orvanne", 2400, 1700, Coast::West, 900, 0.25, 2, Corner::TopRight),
        regional("BL", "Région du Belcour", 3000, 2100, Coast::None, 1400, 0.5, 3, Corner::TopLeft),
        regional("YS", "Région de l'Ysmer", 2800, 1980, Coast::South, 700, 0.2, 1, Corner::TopLeft),
        regional("AR", "Région de l'Ardelis", 3500, 2480, Coast::None, 2300, 0.85, 2, Corner::TopRight),
        regional("VD", "Région du Vaudrel", 2600, 1840, Coast::East, 1100, 0.4, 1, Corner::TopLeft),
        regional("IK", "Région de l'Iskar", 2100, 2970, Coast::None, 3000, 1.0, 3, Corner::TopLeft),
        regional("KV", "Région du Kervan", 3200, 2260, Coast::North, 800, 0.3, 1, Corner::TopRight),
        regional("TM", "Région du Tamarel", 2200, 1560, Coast::None, 500, 0.15, 4, Corner::TopRight),
        regional("GV", "Région du Gavrois", 3300, 2330, Coast::SouthWest, 1300, 0.5, 1, Corner::TopRight),
        regional("ML", "Région du Morlenc", 2900, 2050, Coast::NorthEast, 1800, 0.7, 2, Corner::TopLeft),
        regional("REVUA3", "Carte du Valmorin", 4961, 3508, Coast::Island, 2500, 0.6, 4, Corner::TopLeft),
        regional("LSV-KLMBA-QNS", "Triangle QNS-LSV-KOLIMBA", 960, 720, Coast::None, 450, 0.1, 1, Corner::TopLeft),
    };
    maps[10].kind = MapKind::Country;
    maps[10].scaleDenominator = 1500000;
    maps[11].kind = MapKind::Triangle;
    maps[11].scaleDenominator = 200000;
    return maps;
}

} // namespace

const std::vector<MapSpec>& mapCatalogue()
{
    static const std::vector<MapSpec> maps = buildCatalogue();
    return maps;
}

double kilometresPerPixel(const MapSpec& spec)
{
    const double paperMetresPerPixel = 0.0254 / 300.0;
    return paperMetresPerPixel * spec.scaleDenominator / 1000.0;
}
