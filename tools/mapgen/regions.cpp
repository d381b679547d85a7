/*
 * Divides the map into regions by nearest seed. Seeds are spread over land, then each grid cell is
 * shifted by noise and matched to its closest seed, which yields an owner and a distance to the
 * boundary. Owners serve only to average land cells into label positions; the result keeps the
 * distances. Work is done in grid cells until the centres are converted to image pixels.
 */
#include "regions.h"

#include "noise.h"
#include "rng.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

const char* const kRegionNames[] = {"ORVANNE", "BELCOUR", "YSMER",  "ARDELIS", "VAUDREL",
                                    "ISKAR",   "KERVAN",  "TAMAREL", "GAVROIS", "MORLENC"};
constexpr int kRegionCount = 10;

QPointF randomLandCell(const Terrain& t, Rng& rng)
{
    // Needs at least one cell above 20, or the loop does not end.
    for (;;) {
        const int x = rng.below(t.height.w), y = rng.below(t.height.h);
        if (t.height.at(x, y) > 20)
            return QPointF(x, y);
    }
}

// Farthest-point sampling: each new seat is the candidate furthest from the
// previous ones, which gives regions of similar size.
std::vector<QPointF> spreadSeeds(const Terrain& t, Rng& rng)
{
    std::vector<QPointF> candidates;
    for (int i = 0; i < 3000; ++i)
        candidates.push_back(randomLandCell(t, rng));
    std::vector<QPointF> seeds{candidates.front()};
    while (int(seeds.size()) < kRegionCount) {
        double best = -1;
        QPointF pick;
        for (const QPointF& c : candidates) {
            double nearest = 1e30;
            for (const QPointF& s : seeds)
                nearest = std::min(nearest, QLineF(c, s).length());
            if (nearest > best) {
                best = nearest;
                pick = c;
            }
        }
        seeds.push_back(pick);
    }
    return seeds;
}

// Nearest and second-nearest seed distances after warping the plane, so that
// boundaries wander instead of running straight.
std::pair<int, double> nearestTwo(const std::vector<QPointF>& seeds, const QPointF& p)
{
    double d1 = 1e30, d2 = 1e30;
    int owner = 0;
    for (int i = 0; i < int(seeds.size()); ++i) {
        const double d = QLineF(p, seeds[i]).length();
        if (d < d1) {
            d2 = d1;
            d1 = d;
            owner = i;
        } else if (d < d2) {
            d2 = d;
        }
    }
    // Half the difference is the exact distance to the midline for a point between the two seeds:
    // 3 and 7 give 2, with the midline at 5. Off that line it is an underestimate.
    return {owner, (d2 - d1) / 2};
}

} // namespace

RegionMap buildRegions(const Terrain& t, const MapSpec& spec)
{
    Rng rng(seedFrom(spec.code.toStdString(), 51));
    GradientNoise warp(seedFrom(spec.code.toStdString(), 52));
    const std::vector<QPointF> seeds = spreadSeeds(t, rng);
    RegionMap map;
    map.border = Grid(t.height.w, t.height.h);
    std::vector<QPointF> sums(seeds.size());
    std::vector<int> counts(seeds.size(), 0);
    const double amp = 0.08 * std::max(t.height.w, t.height.h), freq = 5.0 / std::max(t.height.w, t.height.h);
    for (int y = 0; y < t.height.h; ++y)
        for (int x = 0; x < t.height.w; ++x) {
            // The offsets 9 and 3 read another part of the noise for y, so that the two shifts
            // differ. With a longer side of 1000 cells, amp is 80 and freq 0.005.
            const QPointF p(x + amp * warp.fbm(x * freq, y * freq, 4), y + amp * warp.fbm(x * freq + 9, y * freq + 3, 4));
            const auto [owner, dist] = nearestTwo(seeds, p);
            map.border.at(x, y) = float(dist);
            if (t.height.at(x, y) > 0) {
                // The unwarped position is summed, since the label belongs where the region
                // appears on the map.
                sums[owner] += QPointF(x, y);
                ++counts[owner];
            }
        }
    for (int i = 0; i < int(seeds.size()); ++i) {
        // A region without land cells falls back on its seed, which also avoids dividing by zero.
        const QPointF c = counts[i] ? sums[i] / counts[i] : seeds[i];
        map.centres.push_back(t.toImage(c.x(), c.y()));
        map.names.push_back(QString::fromLatin1(kRegionNames[i]));
    }
    return map;
}
