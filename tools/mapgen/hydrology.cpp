/*
 * Turns a height grid into drainage, lakes and rivers. A flood running inwards from the map edges
 * and the sea gives each cell the neighbour it drains to, and the reverse of that order sums the
 * upstream areas. Flooded height minus ground height gives the water depth, from which lakes are
 * chosen; rivers are traced last, because tracing asks which cells are lake. Basins must be carved
 * before the hydrology is built, since the flood reads the heights as they stand.
 */
#include "hydrology.h"

#include "geometry.h"
#include "noise.h"
#include "rng.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

// The four side neighbours come first: lakeComponent loops over these alone, while the flood uses
// all eight.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};

using Entry = std::pair<float, int>;
using MinQueue = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

// Seeds the flood with the map edges and the sea: water leaves the map there.
void seedOutlets(const Terrain& t, MinQueue& queue, std::vector<char>& closed)
{
    const Grid& h = t.height;
    for (int y = 0; y < h.h; ++y) {
        for (int x = 0; x < h.w; ++x) {
            const bool edge = x == 0 || y == 0 || x == h.w - 1 || y == h.h - 1;
            if (edge || t.isSea(x, y)) {
                const int i = h.index(x, y);
                // Closed from the start, an outlet is never reached from a neighbour, so its
                // `down` stays -1.
                closed[i] = 1;
                queue.push({h.v[i], i});
            }
        }
    }
}

// Priority flood: fills every depression to its spill level and records, for
// each cell, the neighbour through which it drains. Returns cells in the
// order they were settled (outlets first).
std::vector<int> floodFill(const Terrain& t, Grid& filled, std::vector<int>& down, const Grid& jitter)
{
    const Grid& h = t.height;
    std::vector<char> closed(h.v.size(), 0);
    std::vector<int> order;
    order.reserve(h.v.size());
    MinQueue queue;
    seedOutlets(t, queue, closed);
    while (!queue.empty()) {
        const int c = queue.top().second;
        queue.pop();
        order.push_back(c);
        const int cx = c % h.w, cy = c / h.w;
        for (int k = 0; k < 8; ++k) {
            const int nx = cx + kDx[k], ny = cy + kDy[k];
            if (!h.inside(nx, ny) || closed[h.index(nx, ny)])
                continue;
            const int n = h.index(nx, ny);
            // Closing a cell when it is queued, not when it is settled, means that it enters the
            // queue once and drains to the first neighbour that reached it.
            closed[n] = 1;
            // Ground at 10 m reached from a cell filled to 12 m is raised to about 12.0001, so
            // some 2 m of water; ground at 15 m stays as it is. The small step keeps a slope
            // towards the outlet across filled basins.
            filled.v[n] = std::max(h.v[n], filled.v[c] + 1e-4f);
            down[n] = c;
            // The jitter (a few centimetres) only reorders the flood across
            // flats, so streams meander over filled basins instead of running
            // dead straight; it is far too small to raise the lakes.
            queue.push({filled.v[n] + jitter.v[n], n});
        }
    }
    return order;
}

std::vector<float> accumulate(const std::vector<int>& order, const std::vector<int>& down)
{
    std::vector<float> flow(down.size(), 1.0f);
    // A cell is settled after the one it drains to, so in reverse its own sum is complete before
    // it is passed on. A chain of three cells gets 1, 2 and 3.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (down[*it] >= 0)
            flow[down[*it]] += flow[*it];
    return flow;
}

// Connected cells deeper than the lake level, starting from `seed`.
std::vector<int> lakeComponent(const Grid& depth, int seed, std::vector<char>& seen)
{
    std::vector<int> cells{seed}, stack{seed};
    seen[seed] = 1;
    while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        const int cx = c % depth.w, cy = c / depth.w;
        for (int k = 0; k < 4; ++k) {
            const int nx = cx + kDx[k], ny = cy + kDy[k];
            if (!depth.inside(nx, ny))
                continue;
            const int n = depth.index(nx, ny);
            if (seen[n] || depth.v[n] <= Hydrology::kLakeLevel)
                continue;
            seen[n] = 1;
            cells.push_back(n);
            stack.push_back(n);
        }
    }
    return cells;
}

// Keeps the largest reasonably sized depressions as lakes and drains the rest.
void selectLakes(Hydrology& hy, const MapSpec& spec)
{
    Grid& depth = hy.lakeDepth;
    std::vector<char> seen(depth.v.size(), 0);
    std::vector<std::vector<int>> parts;
    for (int i = 0; i < int(depth.v.size()); ++i)
        if (!seen[i] && depth.v[i] > Hydrology::kLakeLevel)
            parts.push_back(lakeComponent(depth, i, seen));
    // On a grid of 1000 x 1000 cells a lake must have between 400 and 33333 cells.
    const std::size_t minCells = depth.v.size() / 2500, maxCells = depth.v.size() / 30;
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    int kept = 0;
    for (const auto& part : parts) {
        // With the largest first, the quota goes to the biggest that fit; a part over the maximum
        // is drained and uses up no place.
        const bool keep = kept < spec.lakes && part.size() >= minCells && part.size() <= maxCells;
        QPointF sum;
        for (int c : part) {
            // Zero depth makes isLake false, so rivers are drawn across the drained hollow. Cells
            // at or below kLakeLevel belong to no part and keep their slight depth, which isLake
            // ignores.
            if (!keep)
                depth.v[c] = 0;
            sum += QPointF(c % depth.w, c / depth.w);
        }
        if (keep) {
            hy.lakes.push_back({sum / double(part.size()), int(part.size())});
            ++kept;
        }
    }
}

// Rounds off the grid staircase; each new point takes the flow of the
// original point it came from.
River smoothed(const River& reach, double cellPx)
{
    River out;
    out.points = smooth(simplify(reach.points, 0.7 * cellPx), 3);
    const std::size_t n = reach.flow.size(), m = std::size_t(out.points.size());
    // Maps the new indices evenly onto the old ones: with n = 4 and m = 8 the points take flows 0,
    // 0, 1, 1, 2, 2, 3, 3.
    for (std::size_t j = 0; j < m; ++j)
        out.flow.push_back(reach.flow[std::min(n - 1, j * n / m)]);
    return out;
}

// Follows one river from its head down to the sea, a lake, the map edge or a
// river already traced; the part inside a lake is left out.
void traceRiver(const Terrain& t, Hydrology& hy, int cell, std::vector<char>& done)
{
    const int w = t.height.w;
    auto isWater = [&](int c) { return hy.isLake(c) || t.height.v[c] < 0; };
    River reach;
    auto add = [&](int c) {
        reach.points << t.toImage(c % w, c / w);
        reach.flow.push_back(hy.flow[c]);
    };
    auto flush = [&] {
        if (reach.points.size() >= 2)
            hy.rivers.push_back(smoothed(reach, t.cellPx));
        reach = River{};
    };
    int prev = -1;
    while (cell >= 0) {
        const bool water = isWater(cell);
        // A reach includes one water cell at each shore, so that the line meets the water. Land a,
        // b, lake c, d, land e gives the reaches a-b-c and d-e.
        if (!water && prev >= 0 && isWater(prev))
            add(prev);
        if (!water || (prev >= 0 && !isWater(prev)))
            add(cell);
        if (water)
            flush();
        // Tested after the cell was added, so a tributary ends on the river it joins, and the
        // shared course below is not traced twice.
        if (done[cell] || t.height.v[cell] < 0)
            break;
        done[cell] = 1;
        prev = cell;
        cell = hy.down[cell];
    }
    flush();
}

void traceRivers(const Terrain& t, Hydrology& hy)
{
    const std::size_t n = hy.flow.size();
    // `fed` marks cells that a river cell drains into; a river cell without the mark is a head,
    // where tracing starts.
    std::vector<char> fed(n, 0), done(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (hy.isRiver(int(i)) && hy.down[i] >= 0)
            fed[hy.down[i]] = 1;
    for (std::size_t i = 0; i < n; ++i)
        if (hy.isRiver(int(i)) && !fed[i] && t.height.v[i] >= 0)
            traceRiver(t, hy, int(i), done);
}

Grid flatJitter(const Terrain& t, const MapSpec& spec)
{
    GradientNoise noise(seedFrom(spec.code.toStdString(), 22));
    Grid j(t.height.w, t.height.h);
    // The longer side spans 24 noise units whatever the grid size, so the meanders keep their
    // proportion to the sheet.
    const double f = 24.0 / std::max(j.w, j.h);
    for (int y = 0; y < j.h; ++y)
        for (int x = 0; x < j.w; ++x)
            j.at(x, y) = float(0.02 * (1.0 + noise.fbm(x * f, y * f, 3)));
    return j;
}

} // namespace

void carveLakeBasins(Terrain& t, const MapSpec& spec)
{
    Rng rng(seedFrom(spec.code.toStdString(), 21));
    Grid& h = t.height;
    const double radius = 0.05 * std::min(h.w, h.h);
    for (int k = 0; k < spec.lakes; ++k) {
        // Both numbers are drawn before the site is tested, so a rejected site does not shift the
        // ones after it.
        const double cx = rng.range(0.2, 0.8) * h.w, cy = rng.range(0.25, 0.75) * h.h;
        const float centre = h.sample(cx, cy);
        // Sites in the sea or above 60% of the greatest height are skipped, not retried, so fewer
        // basins than `spec.lakes` may be dug.
        if (centre <= 0 || centre > 0.6 * t.maxHeight)
            continue;
        // A centre at 100 m is dug 12 + 8 = 20 m deep. Halfway to the rim d2 is 0.25 and the cut
        // 20 * 0.75 * 0.75 = 11.25 m; it fades to nothing at the rim. The floor of 0.5 keeps the
        // bottom above zero, below which tracing sees sea.
        const double digDepth = 12.0 + 0.08 * centre;
        for (int y = int(cy - radius); y <= int(cy + radius); ++y)
            for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
                const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (radius * radius);
                if (h.inside(x, y) && d2 < 1.0)
                    h.at(x, y) = std::max(0.5f, float(h.at(x, y) - digDepth * (1 - d2) * (1 - d2)));
            }
    }
}

Hydrology buildHydrology(const Terrain& t, const MapSpec& spec)
{
    Hydrology hy;
    Grid filled = t.height;
    hy.down.assign(t.height.v.size(), -1);
    // `filled` starts as a copy of the heights because the flood never writes the outlets.
    const std::vector<int> order = floodFill(t, filled, hy.down, flatJitter(t, spec));
    hy.flow = accumulate(order, hy.down);
    hy.lakeDepth = Grid(t.height.w, t.height.h);
    for (std::size_t i = 0; i < filled.v.size(); ++i)
        hy.lakeDepth.v[i] = t.height.v[i] >= 0 ? filled.v[i] - t.height.v[i] : 0.0f;
    selectLakes(hy, spec);
    // The threshold is a share of the grid, 6000 cells of a million on a country map and 5500 on
    // others. It must be set before traceRivers, which relies on isRiver.
    hy.riverThreshold = float(t.height.v.size()) * (spec.kind == MapKind::Country ? 0.006f : 0.0055f);
    traceRivers(t, hy);
    return hy;
}
