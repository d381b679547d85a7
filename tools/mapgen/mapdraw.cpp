/*
 * Builds the geography of a sheet, then paints it in layers: relief, lines and symbols, names, and
 * last the furniture around them. The world is complete before painting starts and is only read
 * afterwards. Names are placed through one label placer, which collects the taken boxes, and those
 * put on the map are gathered for the caller. One name generator runs through both stages, so the
 * order of the calls that use it matters.
 */
#include "mapdraw.h"

#include "annotate.h"
#include "decor.h"
#include "features.h"
#include "regions.h"
#include "relief.h"
#include "roads.h"
#include "rng.h"
#include "style.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The generated geography of a sheet, before any drawing.
struct World {
    Terrain terrain;
    Hydrology hydro;
    // Set only for country maps; its absence also switches off the border in the relief and the
    // region names.
    std::optional<RegionMap> regions;
    std::vector<Peak> peaks;
    LegendContent legend;
    Layout layout;
    std::vector<Settlement> towns;
    std::vector<Road> roads;
};

// The boxes that peaks, settlements and labels are given to keep clear of.
std::vector<QRectF> furniture(const Layout& l)
{
    return {l.title, l.legend, l.scale};
}

World buildWorld(const MapSpec& spec, NameGenerator& names)
{
    World w;
    w.terrain = buildTerrain(spec, mapFrame(spec));
    // Basins must be dug before buildHydrology, which would otherwise not see them; sheets with a
    // coast get none.
    if (spec.coast == Coast::None)
        carveLakeBasins(w.terrain, spec);
    w.hydro = buildHydrology(w.terrain, spec);
    if (spec.kind == MapKind::Country)
        w.regions = buildRegions(w.terrain, spec);
    // A first layout with every optional legend row tells where the peaks may go.
    const LegendContent full{true, true, true, spec.kind == MapKind::Country, spec.kind == MapKind::Triangle, 9};
    const int peakCount = spec.kind == MapKind::Country ? 8 : spec.kind == MapKind::Triangle ? 1 : 5;
    // The legend depends on whether there are peaks, and the peaks on the room the legend takes;
    // the full layout breaks this circle.
    w.peaks = findPeaks(w.terrain, furniture(computeLayout(spec, full)), peakCount, names);
    w.legend = {w.terrain.hasSea, !w.hydro.lakes.empty(), !w.peaks.empty(), spec.kind == MapKind::Country,
                spec.kind == MapKind::Triangle, bandOf(float(w.terrain.maxHeight))};
    // Settlements are placed against this final layout, not the first one, and roads come last
    // because they need the settlements.
    w.layout = computeLayout(spec, w.legend);
    w.towns = placeSettlements(spec, w.terrain, w.hydro, furniture(w.layout));
    w.roads = buildRoads(spec, w.terrain, w.hydro, w.towns);
    return w;
}

QPolygonF triangleOf(const std::vector<Settlement>& towns)
{
    // The first three settlements are the corners, so this relies on the order in which
    // placeSettlements returns them.
    QPolygonF tri;
    for (int i = 0; i < 3 && i < int(towns.size()); ++i)
        tri << towns[i].pos;
    return tri;
}

void drawTriangle(QPainter& p, const World& w, bool outline)
{
    const QPolygonF tri = triangleOf(w.towns);
    const double u = w.layout.unit;
    p.save();
    if (outline) {
        p.setPen(QPen(style::kTriangle, 2.0 * u, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(Qt::NoPen);
        // An alpha of 34 out of 255, about 13%, lets the relief and rivers show through.
        p.setBrush(QColor(style::kTriangle.red(), style::kTriangle.green(), style::kTriangle.blue(), 34));
    }
    p.drawPolygon(tri);
    p.restore();
}

void drawBody(QPainter& p, const MapSpec& spec, const World& w)
{
    const double u = w.layout.unit;
    const bool triangle = spec.kind == MapKind::Triangle;
    drawShorelines(p, w.terrain, w.hydro, u);
    drawRivers(p, w.hydro, u);
    // The tint goes under the roads and the outline over them; settlements follow, covering the
    // corners of the outline.
    if (triangle)
        drawTriangle(p, w, false);
    drawRoads(p, w.roads, u);
    if (triangle)
        drawTriangle(p, w, true);
    for (const Settlement& s : w.towns)
        drawSettlementSymbol(p, s.pos, s.rank, u);
}

void reserveSymbols(LabelPlacer& labels, const World& w)
{
    for (const QRectF& r : furniture(w.layout))
        labels.reserve(r);
    for (const Settlement& s : w.towns) {
        const double r = settlementRadius(s.rank, w.layout.unit);
        labels.reserve(QRectF(s.pos - QPointF(r, r), QSizeF(2 * r, 2 * r)));
    }
    // Peaks are drawn only after the region and settlement names, so their places are held here
    // first.
    for (const Peak& pk : w.peaks) {
        const double r = 4 * w.layout.unit;
        labels.reserve(QRectF(pk.pos - QPointF(r, r), QSizeF(2 * r, 2 * r)));
    }
}

void labelRegions(LabelPlacer& labels, const RegionMap& regions, double u, Gazetteer& placed)
{
    QFont font = style::serif(30 * u, true);
    font.setLetterSpacing(QFont::PercentageSpacing, 135);
    const QColor colour(style::kBoundary.red(), style::kBoundary.green(), style::kBoundary.blue(), 170);
    // Centred on the region when possible, otherwise shifted step by step
    // until clear of the legend, the title and the other region names.
    const double step = 12 * u;
    for (std::size_t i = 0; i < regions.names.size(); ++i)
        for (int k = 0; k < 60; ++k) {
            // Steps of 2.4 radians, close to the golden angle, with a radius growing as the square
            // root of k spread the tries evenly: k = 0 is the centre and k = 59 lies about 92
            // units out. A region that fits nowhere gets neither a label nor a gazetteer entry.
            const double angle = k * 2.4, radius = step * std::sqrt(double(k));
            const QPointF at = regions.centres[i] + radius * QPointF(std::cos(angle), std::sin(angle));
            if (labels.placeAt(regions.names[i], font, at, colour)) {
                placed.push_back({regions.names[i], QStringLiteral("région"), at});
                break;
            }
        }
}

void drawLabels(QPainter& p, const MapSpec& spec, const World& w, NameGenerator& names, Gazetteer& placed)
{
    const double u = w.layout.unit;
    LabelPlacer labels(p, w.layout.frame.adjusted(4 * u, 4 * u, -4 * u, -4 * u));
    reserveSymbols(labels, w);
    // Earlier calls win the space, so region names have first choice and river names take what is
    // left.
    if (w.regions)
        labelRegions(labels, *w.regions, u, placed);
    labelSettlements(labels, w.towns, u, placed);
    drawPeaks(p, labels, w.peaks, u, placed);
    labelSea(labels, w.terrain, names, spec.kind == MapKind::Country ? 3 : 1, u, placed);
    labelLakes(labels, w.terrain, w.hydro, names, u, placed);
    labelRivers(labels, w.hydro, names, spec.kind == MapKind::Triangle ? 1 : 3, u, placed);
}

} // namespace

QImage drawMap(const MapSpec& spec, Gazetteer* places)
{
    // Peaks take this generator while the world is built, then sea, lakes and rivers while labels
    // are drawn; reordering those calls can change the names on a sheet.
    NameGenerator names(seedFrom(spec.code.toStdString(), 61));
    const World w = buildWorld(spec, names);
    QImage image(spec.width, spec.height, QImage::Format_RGB32);
    image.fill(style::kPaper);
    // Works on the image itself, so it comes before the painter is opened and lies under
    // everything else.
    paintRelief(image, w.terrain, w.hydro, w.regions ? &w.regions->border : nullptr, w.layout.unit);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Keeps rivers, roads and names inside the map body; it is lifted below, before the margin is
    // drawn.
    p.setClipRect(w.layout.frame);
    drawBody(p, spec, w);
    Gazetteer placed;
    drawLabels(p, spec, w, names, placed);
    // `places` may be null when the caller wants only the image. On a sheet 1000 pixels wide x is
    // held to 0 to 999.
    if (places) {
        // The points named, kept on the sheet.
        for (NamedPlace& place : placed)
            place.pos = QPointF(std::clamp(place.pos.x(), 0.0, spec.width - 1.0),
                                std::clamp(place.pos.y(), 0.0, spec.height - 1.0));
        *places = std::move(placed);
    }
    p.setClipping(false);
    drawMargin(p, w.layout, spec);
    drawTitle(p, w.layout, spec);
    drawLegend(p, w.layout, w.legend);
    drawScaleBar(p, w.layout, spec);
    // Painting ends here, so the image is no longer in use by the painter when it is returned.
    p.end();
    return image;
}
