/*
 * Builds a map's elevation grid from seeded noise and reads heights back between cells.
 * buildTerrain() sizes the grid, rawElevation() fills it with unitless values, and toMetres()
 * rescales it in place. The rescaling has to wait for the finished grid, since it depends on the
 * lowest and highest value. On coastal maps zero divides land from sea both before and after it.
 */
#include "terrain.h"

#include "noise.h"
#include "rng.h"

#include <algorithm>
#include <cmath>

float Grid::sample(double x, double y) const
{
    x = std::clamp(x, 0.0, double(w - 1));
    y = std::clamp(y, 0.0, double(h - 1));
    // The cell starts no further than w - 2, so its right and lower neighbours exist: in a grid 10
    // wide, x = 9 gives x0 = 8 and fx = 1. The grid must be at least 2 by 2.
    const int x0 = std::min(int(x), w - 2), y0 = std::min(int(y), h - 2);
    const double fx = x - x0, fy = y - y0;
    const float* r0 = &v[std::size_t(index(x0, y0))];
    const float* r1 = r0 + w;
    const double a = r0[0] + (r0[1] - r0[0]) * fx;
    const double b = r1[0] + (r1[1] - r1[0]) * fx;
    return float(a + (b - a) * fy);
}

namespace {

double smoothstep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct Shaper {
    GradientNoise base, mask, ridge, warp;
    explicit Shaper(const MapSpec& s)
        : base(seedFrom(s.code.toStdString(), 1)), mask(seedFrom(s.code.toStdString(), 2)),
          ridge(seedFrom(s.code.toStdString(), 3)), warp(seedFrom(s.code.toStdString(), 4)) {}
};

// Land relief before any coast is cut: rolling hills plus ridged mountains
// confined to a few low-frequency zones.
double landShape(const Shaper& n, double rugged, double x, double y)
{
    const double hills = n.base.fbm(x * 3.0 + 11.0, y * 3.0 + 7.0, 6);
    // Ruggedness widens the mountain zones: at 0 they start where the mask noise passes -0.05 and
    // are full at 0.55, at 1 they start at -0.55 and are full at 0.05.
    const double zone = smoothstep(-0.25, 0.35, n.mask.fbm(x * 1.4, y * 1.4, 3) + 0.5 * rugged - 0.2);
    const double ridges = n.ridge.ridged(x * 3.5, y * 3.5, 5);
    return 0.45 * hills + (0.2 + 0.9 * rugged) * zone * ridges;
}

// Signed distance-like term: positive inland, negative offshore.
double coastTerm(const Shaper& n, Coast coast, double x, double y, double aspect)
{
    // Shifting the position by noise before measuring it bends the straight lines and the ellipse
    // below into an irregular coast.
    const double wx = x + 0.10 * n.warp.fbm(x * 2.5, y * 2.5, 4);
    const double wy = y + 0.10 * n.warp.fbm(x * 2.5 + 40, y * 2.5 + 40, 4);
    const double xr = wx / aspect;  // 0..1 across the width
    switch (coast) {
    // The term is zero on the unwarped coastline: here at 0.22 of the width, with -0.484 at the
    // left edge and 1.716 at the right.
    case Coast::West: return 2.2 * (xr - 0.22);
    case Coast::East: return 2.2 * (0.78 - xr);
    case Coast::North: return 2.6 * (wy - 0.22);
    case Coast::South: return 2.6 * (0.78 - wy);
    case Coast::SouthWest: return 2.0 * (std::min(xr - 0.2, 0.8 - wy) + 0.05);
    case Coast::NorthEast: return 2.0 * (std::min(0.8 - xr, wy - 0.2) + 0.05);
    case Coast::Island: {
        const double dx = (xr - 0.5) / 0.43, dy = (wy - 0.5) / 0.42;
        return 1.6 * (1.0 - std::sqrt(dx * dx + dy * dy));
    }
    case Coast::None: break;
    }
    return 0.0;
}

Grid rawElevation(const MapSpec& spec, int gw, int gh)
{
    const Shaper noise(spec);
    const double norm = std::max(gw, gh);
    const double aspect = gw / norm;   // width / longest side
    const double yScale = gh / norm;
    Grid e(gw, gh);
    for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
            const double u = x / norm, v = y / norm;
            double val = landShape(noise, spec.ruggedness, u, v);
            // coastTerm() wants y as 0..1 of the height, hence v / yScale, but x in units of the
            // longest side, which it divides by the aspect itself.
            if (spec.coast != Coast::None)
                val += coastTerm(noise, spec.coast, u, v / yScale, aspect) - 0.15;
            e.at(x, y) = float(val);
        }
    }
    return e;
}

// Maps the raw field to metres: a power curve keeps wide lowlands and
// narrow high ground; offshore values become depths down to -300 m.
void toMetres(Grid& e, const MapSpec& spec)
{
    auto [lo, hi] = std::minmax_element(e.v.begin(), e.v.end());
    // Copied out because lo and hi point into the grid that the loop below overwrites.
    float low = *lo;
    const float high = *hi;
    const bool sea = spec.coast != Coast::None;
    // Without sea, zero is set 2% of the range below the lowest cell, so t stays positive and no
    // inland cell turns into water.
    const float shift = sea ? 0.0f : low - 0.02f * (high - low);
    if (!sea)
        low = 0;
    for (float& val : e.v) {
        const double t = val - shift;
        // In the sea branch both t and its divisor are negative, so the ratio runs from 0 to 1.
        // The extra -1 keeps even the shallowest cell below zero, which isSea() tests, and puts
        // the deepest at -301.
        if (t >= 0)
            val = float(spec.reliefMetres * std::pow(t / (high - shift), 1.7));
        else
            val = float(-300.0 * std::pow(t / std::min(low, -1e-3f), 0.6) - 1.0);
    }
}

} // namespace

Terrain buildTerrain(const MapSpec& spec, const QRectF& area)
{
    Terrain t;
    t.area = area;
    // A 3600 pixel side gives 4 pixel cells, and anything up to 1800 pixels gets the minimum of 2.
    t.cellPx = std::max(2.0, std::max(area.width(), area.height()) / 900.0);
    const int gw = int(std::ceil(area.width() / t.cellPx)) + 2;
    const int gh = int(std::ceil(area.height() / t.cellPx)) + 2;
    t.metresPerCell = t.cellPx * kilometresPerPixel(spec) * 1000.0;
    t.height = rawElevation(spec, gw, gh);
    toMetres(t.height, spec);
    t.maxHeight = *std::max_element(t.height.v.begin(), t.height.v.end());
    t.hasSea = spec.coast != Coast::None;
    return t;
}
