/*
 * Colours the map frame pixel by pixel from height, lakes and shading, and strokes contour lines
 * over it. paintRelief computes one shade grid, picks a sea, lake or band colour for each pixel
 * and mixes the boundary tint into dry land. drawShorelines traces level crossings on the grid for
 * band edges, coast and lakes. It has to come second, because paintRelief overwrites every pixel
 * in the frame.
 */
#include "relief.h"

#include "style.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <vector>

// The last band whose lower limit is reached wins, so kBands has to be in ascending order. Heights
// below the first limit also get band 0.
int bandOf(float metres)
{
    int band = 0;
    for (int i = 0; i < int(style::kBands.size()); ++i)
        if (metres >= style::kBands[i].from)
            band = i;
    return band;
}

namespace {

// Lambert shading from the north-west, expressed as a brightness factor
// around 1 and quantised so that flat areas stay flat in the output file.
Grid hillshade(const Terrain& t)
{
    const Grid& h = t.height;
    // Sea cells and the outer rim, which lacks a neighbour on one side, keep factor 1.
    Grid shade(h.w, h.h, 1.0f);
    // Slopes are measured against the map's own relief so that a lowland map
    // and an alpine one get a comparable, gentle modelling.
    const double exaggeration = 0.07 * std::max(h.w, h.h) * t.metresPerCell / std::max(1400.0, t.maxHeight);
    // The light vector has length 1 and its z part is what level ground receives, so subtracting
    // lz below gives flat cells a factor of 1.
    const double lx = -0.5, ly = -0.5, lz = 0.7071;
    for (int y = 1; y + 1 < h.h; ++y)
        for (int x = 1; x + 1 < h.w; ++x) {
            if (h.at(x, y) < 0)
                continue;
            const double gx = exaggeration * (h.at(x + 1, y) - h.at(x - 1, y)) / (2 * t.metresPerCell);
            const double gy = exaggeration * (h.at(x, y + 1) - h.at(x, y - 1)) / (2 * t.metresPerCell);
            const double lambert = (-gx * lx - gy * ly + lz) / std::sqrt(1 + gx * gx + gy * gy);
            const double f = std::clamp(1.0 + 0.75 * (lambert - lz), 0.74, 1.10);
            shade.at(x, y) = float(std::round(f * 50.0) / 50.0);
        }
    return shade;
}

QRgb scaled(QRgb c, float f)
{
    auto ch = [f](int v) { return std::clamp(int(v * f + 0.5f), 0, 255); };
    return qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
}

QRgb mix(QRgb a, const QColor& b, double t)
{
    auto ch = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return qRgb(ch(qRed(a), b.red()), ch(qGreen(a), b.green()), ch(qBlue(a), b.blue()));
}

QRgb boundaryTint(QRgb base, double distPx, double unit)
{
    // With unit 2 the line is at full strength up to 2.2 px and fades out by 3.2 px; the tint
    // holds to 11 px and ends at 12.
    const double core = 1.1 * unit, band = 5.5 * unit;
    if (distPx < core + 1)
        return mix(base, style::kBoundary, 0.85 * std::clamp(core + 1 - distPx, 0.0, 1.0));
    if (distPx < band + 1)
        return mix(base, style::kBoundaryTint, 0.45 * std::clamp(band + 1 - distPx, 0.0, 1.0));
    return base;
}

QRgb pixelColour(const Terrain& t, const Hydrology& hy, const Grid& shade, double gx, double gy)
{
    const float h = t.height.sample(gx, gy);
    if (h < 0)
        return h > -40 ? style::kSeaShallow : style::kSeaDeep;
    // Water returns before the shading step, so it stays a flat colour and paintRelief can
    // recognise lakes by comparing with kLake.
    if (hy.lakeDepth.sample(gx, gy) > Hydrology::kLakeLevel)
        return style::kLake;
    return scaled(style::kBands[bandOf(h)].colour, shade.sample(gx, gy));
}

} // namespace

void paintRelief(QImage& image, const Terrain& t, const Hydrology& hy, const Grid* border, double unit)
{
    const Grid shade = hillshade(t);
    const QRect area = t.area.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Casting the row to QRgb needs an image with 32 bits per pixel.
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPointF g = t.toGrid(QPointF(x + 0.5, y + 0.5));
            QRgb c = pixelColour(t, hy, shade, g.x(), g.y());
            if (border && c != style::kLake && t.height.sample(g.x(), g.y()) >= 0)
                c = boundaryTint(c, border->sample(g.x(), g.y()) * t.cellPx, unit);
            row[x] = c;
        }
    }
}

namespace {

// Marching squares on one grid: the segments where `field` crosses `level`.
std::vector<QLineF> isolines(const Terrain& t, const Grid& field, float level)
{
    std::vector<QLineF> lines;
    auto cross = [&](int x0, int y0, int x1, int y1) {
        const float a = field.at(x0, y0), b = field.at(x1, y1);
        // Called only for edges with one end below the level and the other not, so b - a is not
        // zero. From 10 to 30 with level 15, s is 0.25.
        const double s = (level - a) / (b - a);
        return t.toImage(x0 + (x1 - x0) * s, y0 + (y1 - y0) * s);
    };
    for (int y = 0; y + 1 < field.h; ++y)
        for (int x = 0; x + 1 < field.w; ++x) {
            const int corners[4][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
            std::vector<QPointF> hits;
            for (int k = 0; k < 4; ++k) {
                const auto* p = corners[k];
                const auto* q = corners[(k + 1) % 4];
                if ((field.at(p[0], p[1]) >= level) != (field.at(q[0], q[1]) >= level))
                    hits.push_back(cross(p[0], p[1], q[0], q[1]));
            }
            if (hits.size() >= 2)
                lines.emplace_back(hits[0], hits[1]);
            // Four crossings mean a saddle, with diagonal corners on the same side. Hits follow
            // the order of the edges, so the first pair joins edges 0 and 1, and this one edges 2
            // and 3.
            if (hits.size() == 4)
                lines.emplace_back(hits[2], hits[3]);
        }
    return lines;
}

void strokeLines(QPainter& p, const std::vector<QLineF>& lines, const QColor& colour, double width)
{
    // The segments arrive unjoined, and round caps hide the joints.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLines(lines.data(), int(lines.size()));
}

} // namespace

void drawShorelines(QPainter& p, const Terrain& t, const Hydrology& hy, double unit)
{
    // Lakes count at their water level so that no band line crosses them.
    Grid surface = t.height;
    for (std::size_t i = 0; i < surface.v.size(); ++i)
        surface.v[i] += hy.lakeDepth.v[i];
    for (std::size_t i = 1; i < style::kBands.size(); ++i) {
        if (style::kBands[i].from > t.maxHeight)
            break;
        QColor c = QColor::fromRgb(style::kBands[i].colour).darker(118);
        strokeLines(p, isolines(t, surface, style::kBands[i].from), c, 0.6 * unit);
    }
    if (t.hasSea)
        strokeLines(p, isolines(t, t.height, 0.0f), style::kShore, 1.2 * unit);
    strokeLines(p, isolines(t, hy.lakeDepth, Hydrology::kLakeLevel), style::kShore, 1.0 * unit);
}
