/*
 * Chooses sites and names for settlements. For each one, random points are filtered by spacing,
 * reserved areas and terrain, the rest are scored, and the best is kept and named. Each new site
 * is checked against the list of those already placed, whatever their rank. Cities therefore go
 * first, as they need the widest spacing, and the result keeps that order.
 */
#include "settlements.h"

#include "names.h"
#include "rng.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

struct Placement {
    const MapSpec& spec;
    const Terrain& terrain;
    const Hydrology& hydro;
    const std::vector<QRectF>& reserved;
    std::vector<Settlement> placed;
    Rng rng;
};

bool nearWater(const Placement& pl, int gx, int gy, int radius, bool sea)
{
    const Grid& h = pl.terrain.height;
    // Larger radii are sampled with a stride: radius 8 checks every second cell, radii 2 and 5
    // every cell.
    for (int y = gy - radius; y <= gy + radius; y += std::max(1, radius / 3))
        for (int x = gx - radius; x <= gx + radius; x += std::max(1, radius / 3)) {
            if (!h.inside(x, y))
                continue;
            const int i = h.index(x, y);
            if (sea ? h.v[i] < 0 : pl.hydro.isRiver(i) || pl.hydro.isLake(i))
                return true;
        }
    return false;
}

bool usable(const Placement& pl, const QPointF& p, double spacing)
{
    // Margins grow with spacing: 100 px keeps 30 px from the frame and 25 px from reserved areas.
    // Spacing 0 removes the margins and the distance test but keeps the others.
    const QRectF inner = pl.terrain.area.adjusted(spacing * 0.3, spacing * 0.3, -spacing * 0.3, -spacing * 0.3);
    if (!inner.contains(p))
        return false;
    for (const QRectF& r : pl.reserved)
        if (r.adjusted(-spacing * 0.25, -spacing * 0.25, spacing * 0.25, spacing * 0.25).contains(p))
            return false;
    for (const Settlement& s : pl.placed)
        if (QLineF(s.pos, p).length() < spacing)
            return false;
    const QPointF g = pl.terrain.toGrid(p);
    const int i = pl.terrain.height.index(int(g.x()), int(g.y()));
    return pl.terrain.height.v[i] > 2.0f && !nearWater(pl, int(g.x()), int(g.y()), 2, true)
           && !pl.hydro.isLake(i) && !pl.hydro.isRiver(i);
}

double score(Placement& pl, const QPointF& p)
{
    const QPointF g = pl.terrain.toGrid(p);
    const double h = pl.terrain.height.sample(g.x(), g.y()) / std::max(1.0, pl.terrain.maxHeight);
    // Low ground is favoured: at a tenth of the maximum height, by a river and with 0.3 of jitter,
    // the score is -0.2 + 0.3 + 0.7 = 0.8.
    double s = -2.0 * h + pl.rng.range(0, 0.6);
    if (nearWater(pl, int(g.x()), int(g.y()), 5, false))
        s += 0.7;
    if (pl.terrain.hasSea && nearWater(pl, int(g.x()), int(g.y()), 8, true))
        s += 0.5;
    return s;
}

void placeOne(Placement& pl, Rank rank, double spacing, NameGenerator& names)
{
    const QRectF& a = pl.terrain.area;
    double best = -1e9;
    QPointF bestPos;
    for (int k = 0; k < 90; ++k) {
        const QPointF p(pl.rng.range(a.left(), a.right()), pl.rng.range(a.top(), a.bottom()));
        if (!usable(pl, p, spacing))
            continue;
        const double s = score(pl, p);
        if (s > best) {
            best = s;
            bestPos = p;
        }
    }
    // When none of the 90 points is usable, nothing is placed and no name is used up, so a map may
    // hold fewer settlements than planned.
    if (best > -1e9)
        pl.placed.push_back({bestPos, names.town(), rank});
}

// The three cities of the triangle map sit at fixed corners of the sheet,
// nudged off water if needed.
void placeTriangleCities(Placement& pl, NameGenerator&)
{
    const QRectF& a = pl.terrain.area;
    const QPointF corners[3] = {{0.30, 0.42}, {0.80, 0.30}, {0.58, 0.80}};
    const char* const labels[3] = {"QNS", "LSV", "KOLIMBA"};
    for (int i = 0; i < 3; ++i) {
        QPointF p(a.left() + corners[i].x() * a.width(), a.top() + corners[i].y() * a.height());
        // A random walk of up to 6 px per axis and step; after 200 steps the position is taken as
        // it stands.
        for (int k = 0; k < 200 && !usable(pl, p, 0); ++k)
            p += QPointF(pl.rng.range(-6, 6), pl.rng.range(-6, 6));
        pl.placed.push_back({p, QString::fromLatin1(labels[i]), Rank::City});
    }
}

struct Counts {
    int cities, towns, villages;
};

Counts countsFor(const MapSpec& spec)
{
    // Area relative to a 3000 x 2100 sheet. At that size a regional map gets 3 cities (2.5 rounds
    // up), 7 towns and 30 villages; at half the area 2, 4 and 15.
    const double a = double(spec.width) * spec.height / (3000.0 * 2100.0);
    switch (spec.kind) {
    case MapKind::Country: return {10, 24, 40};
    // No cities here, because placeTriangleCities has already added them.
    case MapKind::Triangle: return {0, 2, 12};
    case MapKind::Regional: break;
    }
    return {int(std::lround(1.5 + a)), int(std::lround(7 * a)), int(std::lround(30 * a))};
}

} // namespace

std::vector<Settlement> placeSettlements(const MapSpec& spec, const Terrain& terrain,
                                         const Hydrology& hydro, const std::vector<QRectF>& reserved)
{
    Placement pl{spec, terrain, hydro, reserved, {}, Rng(seedFrom(spec.code.toStdString(), 31))};
    NameGenerator names(seedFrom(spec.code.toStdString(), 32));
    const double diag = std::hypot(terrain.area.width(), terrain.area.height());
    const Counts n = countsFor(spec);
    if (spec.kind == MapKind::Triangle)
        placeTriangleCities(pl, names);
    // On a 1000 px diagonal the spacings are 160, 80 and 45 px, and on the country map 88, 44 and
    // about 25.
    const double scale = spec.kind == MapKind::Country ? 0.55 : 1.0;
    for (int i = 0; i < n.cities; ++i)
        placeOne(pl, Rank::City, 0.16 * diag * scale, names);
    for (int i = 0; i < n.towns; ++i)
        placeOne(pl, Rank::Town, 0.08 * diag * scale, names);
    for (int i = 0; i < n.villages; ++i)
        placeOne(pl, Rank::Village, 0.045 * diag * scale, names);
    return pl.placed;
}
