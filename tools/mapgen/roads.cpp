/*
 * Turns settlements into roads by finding cheap paths over a grid of terrain costs. makeRouter
 * builds that grid once; each road is then searched with A*, marked on the grid and converted to a
 * smoothed line in image pixels. Marked cells are cheaper for later searches, so the building
 * order shapes the network: triangle sides, main links, exits, then village roads. A pair without
 * a passable path gets no road.
 */
#include "roads.h"

#include "geometry.h"
#include "rng.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <queue>

namespace {

// Passable cells cost at least 1, so a negative value cannot be mistaken for a cost.
constexpr float kBlocked = -1.0f;

// Cost field on a routing grid that may be coarser than the terrain grid.
struct Router {
    const Terrain& terrain;
    int step = 1;
    Grid cost;
    std::vector<char> onRoad;

    QPoint cellOf(const QPointF& image) const
    {
        const QPointF g = terrain.toGrid(image) / step;
        // Clamping gives points on the sheet edge, such as exits, a valid cell.
        return {std::clamp(int(std::lround(g.x())), 0, cost.w - 1),
                std::clamp(int(std::lround(g.y())), 0, cost.h - 1)};
    }
    QPointF imageOf(int x, int y) const { return terrain.toImage(x * step, y * step); }
};

float cellCost(const Terrain& t, const Hydrology& hy, int gx, int gy, int step)
{
    const Grid& h = t.height;
    const int i = h.index(gx, gy);
    if (h.v[i] < 0.5f || hy.isLake(i))
        return kBlocked;
    double rise = 0;
    const int nx = std::min(gx + step, h.w - 1), ny = std::min(gy + step, h.h - 1);
    rise = std::max(std::abs(h.at(nx, gy) - h.v[i]), std::abs(h.at(gx, ny) - h.v[i]));
    const double slope = rise / (t.metresPerCell * step);
    // Steepness is charged more than in proportion: slope 0.1 costs 1 + 2.5 + 3 = 6.5, slope 0.2
    // already 18.
    double c = 1.0 + 25.0 * slope + 300.0 * slope * slope;
    // A flat river cell costs 7 instead of 1, so routes tend to cross a river rather than follow
    // it.
    if (hy.isRiver(i))
        c += 6.0;
    return float(c);
}

Router makeRouter(const Terrain& t, const Hydrology& hy)
{
    Router r{t, t.height.v.size() > 300000 ? 2 : 1, {}, {}};
    // Rounds up so that the last column and row are covered: 1001 columns at step 2 give 501, the
    // last of which reads column 1000.
    r.cost = Grid((t.height.w + r.step - 1) / r.step, (t.height.h + r.step - 1) / r.step);
    for (int y = 0; y < r.cost.h; ++y)
        for (int x = 0; x < r.cost.w; ++x)
            r.cost.at(x, y) = cellCost(t, hy, x * r.step, y * r.step, r.step);
    r.onRoad.assign(r.cost.v.size(), 0);
    return r;
}

double stepCost(const Router& r, int n, bool major)
{
    const double reuse = major ? 0.35 : 0.5;
    return r.cost.v[n] * (r.onRoad[n] ? reuse : 1.0);
}

std::vector<int> walkBack(const std::vector<int>& from, int goal)
{
    std::vector<int> path;
    // The start keeps -1 in from, as no path back to it can cost less than 0, and that ends the
    // walk.
    for (int c = goal; c >= 0; c = from[c])
        path.push_back(c);
    std::reverse(path.begin(), path.end());
    return path;
}

// A* over the 8-connected routing grid. Returns the cells of the path.
std::vector<int> route(const Router& r, QPoint a, QPoint b, bool major)
{
    const Grid& g = r.cost;
    const int start = g.index(a.x(), a.y()), goal = g.index(b.x(), b.y());
    std::vector<float> best(g.v.size(), 1e30f);
    std::vector<int> from(g.v.size(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    // A step costs at least 0.5 per unit of distance, so a factor of 0.45 does not overestimate,
    // and the goal's path is the cheapest once it is popped.
    auto heuristic = [&](int c) { return 0.45f * float(std::hypot(c % g.w - b.x(), c / g.w - b.y())); };
    best[start] = 0;
    open.push({heuristic(start), start});
    static const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        const auto [f, c] = open.top();
        open.pop();
        if (c == goal)
            return walkBack(from, goal);
        // The queue cannot update an entry, so improved cells are pushed again. This drops the
        // outdated copies, with a margin for float rounding.
        if (f - heuristic(c) > best[c] + 1e-3f)
            continue;
        for (int k = 0; k < 8; ++k) {
            const int nx = c % g.w + dx[k], ny = c / g.w + dy[k];
            if (!g.inside(nx, ny))
                continue;
            const int n = g.index(nx, ny);
            // The goal may be blocked, since a position can round to a water cell; the start is
            // not tested either.
            if (g.v[n] == kBlocked && n != goal)
                continue;
            // The 0.5 floor keeps the heuristic valid and gives a blocked goal a positive cost. A
            // flat cell on a main road would come to 0.35 and counts as 0.5.
            const float nc = best[c] + float((k < 4 ? 1.0 : 1.4142) * std::max(0.5, stepCost(r, n, major)));
            if (nc < best[n]) {
                best[n] = nc;
                from[n] = c;
                open.push({nc + heuristic(n), n});
            }
        }
    }
    return {};
}

Road toRoad(Router& r, const std::vector<int>& cells, QPointF a, QPointF b, bool major)
{
    QPolygonF line;
    line << a;
    // The end cells are left out because the exact positions a and b stand in for them. Marking
    // the others makes them cheaper for later routes.
    for (std::size_t i = 1; i + 1 < cells.size(); ++i) {
        r.onRoad[cells[i]] = 1;
        line << r.imageOf(cells[i] % r.cost.w, cells[i] / r.cost.w);
    }
    line << b;
    const double cellPx = r.terrain.cellPx * r.step;
    return {smooth(simplify(line, 0.8 * cellPx), 3), major};
}

// Relative neighbourhood graph: a and b are linked unless some third town is
// closer to both of them than they are to each other.
std::vector<std::pair<int, int>> neighbourEdges(const std::vector<QPointF>& pts)
{
    std::vector<std::pair<int, int>> edges;
    const int n = int(pts.size());
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const double dab = QLineF(pts[a], pts[b]).length();
            bool linked = true;
            // Towns 10 apart lose their link to a third at distances 6 and 7, but keep it if the
            // third is 6 and 12 away.
            for (int c = 0; c < n && linked; ++c)
                if (c != a && c != b)
                    linked = std::max(QLineF(pts[a], pts[c]).length(), QLineF(pts[b], pts[c]).length()) >= dab;
            if (linked)
                edges.push_back({a, b});
        }
    // Shortest first, so that longer links can reuse roads already marked.
    std::sort(edges.begin(), edges.end(), [&](auto e, auto f) {
        return QLineF(pts[e.first], pts[e.second]).length() < QLineF(pts[f.first], pts[f.second]).length();
    });
    return edges;
}

void linkTowns(Router& r, const std::vector<Settlement>& towns, bool major, std::vector<Road>& roads)
{
    std::vector<QPointF> pts;
    std::vector<Rank> ranks;
    for (const Settlement& s : towns)
        if (!major || s.rank != Rank::Village) {
            pts.push_back(s.pos);
            ranks.push_back(s.rank);
        }
    for (auto [a, b] : neighbourEdges(pts)) {
        // The minor pass builds its graph from all settlements, but pairs without a village belong
        // to the major pass.
        if (!major && ranks[a] != Rank::Village && ranks[b] != Rank::Village)
            continue;
        const std::vector<int> cells = route(r, r.cellOf(pts[a]), r.cellOf(pts[b]), major);
        if (!cells.empty())
            roads.push_back(toRoad(r, cells, pts[a], pts[b], major));
    }
}

QPointF borderPoint(const QRectF& a, Rng& rng)
{
    const double t = rng.range(0.1, 0.9);
    switch (rng.below(4)) {
    case 0: return {a.left() + t * a.width(), a.top()};
    case 1: return {a.left() + t * a.width(), a.bottom()};
    case 2: return {a.left(), a.top() + t * a.height()};
    default: return {a.right(), a.top() + t * a.height()};
    }
}

// Roads that leave the sheet towards neighbouring regions.
void addExits(Router& r, const MapSpec& spec, const std::vector<Settlement>& towns, std::vector<Road>& roads)
{
    Rng rng(seedFrom(spec.code.toStdString(), 41));
    for (int k = 0; k < 7; ++k) {
        // The first three exits start from the nearest city or town, the other four from the
        // nearest village. One that falls on blocked ground is dropped.
        const bool major = k < 3;
        const QPointF edge = borderPoint(r.terrain.area, rng);
        const QPoint cell = r.cellOf(edge);
        if (r.cost.at(cell.x(), cell.y()) == kBlocked)
            continue;
        const Settlement* nearest = nullptr;
        for (const Settlement& s : towns)
            if ((s.rank != Rank::Village) == major
                && (!nearest || QLineF(s.pos, edge).length() < QLineF(nearest->pos, edge).length()))
                nearest = &s;
        if (!nearest)
            continue;
        const std::vector<int> cells = route(r, r.cellOf(nearest->pos), cell, major);
        if (!cells.empty())
            roads.push_back(toRoad(r, cells, nearest->pos, edge, major));
    }
}

// The three sides of the triangle map are always joined by main roads.
void linkTriangle(Router& r, const std::vector<Settlement>& towns, std::vector<Road>& roads)
{
    // Takes the first three settlements as corners, which holds because placeSettlements puts the
    // triangle cities first.
    for (int i = 0; i < 3 && towns.size() >= 3; ++i) {
        const QPointF a = towns[i].pos, b = towns[(i + 1) % 3].pos;
        const std::vector<int> cells = route(r, r.cellOf(a), r.cellOf(b), true);
        if (!cells.empty())
            roads.push_back(toRoad(r, cells, a, b, true));
    }
}

} // namespace

std::vector<Road> buildRoads(const MapSpec& spec, const Terrain& terrain, const Hydrology& hydro,
                             const std::vector<Settlement>& towns)
{
    Router router = makeRouter(terrain, hydro);
    std::vector<Road> roads;
    if (spec.kind == MapKind::Triangle)
        linkTriangle(router, towns, roads);
    linkTowns(router, towns, true, roads);
    if (spec.kind != MapKind::Country)
        addExits(router, spec, towns, roads);
    linkTowns(router, towns, false, roads);
    return roads;
}
