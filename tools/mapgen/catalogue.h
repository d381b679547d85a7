#pragma once

#include <QString>
#include <vector>

enum class Coast { None, West, East, North, South, SouthWest, NorthEast, Island };
enum class MapKind { Regional, Country, Triangle };
enum class Corner { TopLeft, TopRight };

// Everything that distinguishes one map of the catalogue from another.
struct MapSpec {
    QString code;        // seeds every random stream of the map
    QString fileName;
    QString title;
    int width = 0;
    int height = 0;
    MapKind kind = MapKind::Regional;
    Coast coast = Coast::None;
    double reliefMetres = 1000;  // height of the highest summits
    double ruggedness = 0.5;     // weight of the mountain ridges, 0..1
    int lakes = 1;               // how many lakes to keep at most
    int scaleDenominator = 250000;  // printed at 300 dpi
    Corner titleCorner = Corner::TopLeft;
};

// The sheets of the portal's catalogue, in its order; their titles are the
// portal's own (src/catalogue/MapCatalogue.cpp).
const std::vector<MapSpec>& mapCatalogue();

// The large sheet the benchmarks use, outside the catalogue (code BENCH-A0).
MapSpec benchmarkSpec();

// Width of the map in kilometres when printed at 300 dpi.
double kilometresPerPixel(const MapSpec& spec);
