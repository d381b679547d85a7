/*
 * Draws the settlements, peaks, roads and rivers of a map, with sizes given as multiples of `unit`
 * so that symbols grow with the sheet. Road samples and real roads take their pens from the same
 * helpers, and settlement symbols take their radius from a function that callers can also use to
 * keep room around them. Each drawing function saves and restores the painter, so the pen and
 * brush it sets do not reach the caller.
 */
#include "features.h"

#include "style.h"

#include <cmath>

double settlementRadius(Rank rank, double unit)
{
    switch (rank) {
    case Rank::City: return 7.0 * unit;
    case Rank::Town: return 4.6 * unit;
    case Rank::Village: return 2.9 * unit;
    }
    // Reached only when `rank` holds none of the three values above.
    return 3 * unit;
}

void drawSettlementSymbol(QPainter& p, const QPointF& at, Rank rank, double unit)
{
    const double r = settlementRadius(rank, unit);
    p.save();
    switch (rank) {
    case Rank::City:
        p.setPen(QPen(style::kInk, 1.6 * unit));
        p.setBrush(style::kMajorFill);
        p.drawEllipse(at, r, r);
        // Without a pen the dot keeps its radius of 0.4 r, 2.8 units in a city of 7; an outline
        // would thicken it.
        p.setPen(Qt::NoPen);
        p.setBrush(style::kInk);
        p.drawEllipse(at, r * 0.4, r * 0.4);
        break;
    case Rank::Town:
        p.setPen(QPen(Qt::white, 1.0 * unit));
        p.setBrush(style::kInk);
        p.drawEllipse(at, r, r);
        break;
    case Rank::Village:
        p.setPen(QPen(style::kInk, 1.2 * unit));
        p.setBrush(Qt::white);
        p.drawEllipse(at, r, r);
        break;
    }
    p.restore();
}

void drawPeakSymbol(QPainter& p, const QPointF& at, double unit)
{
    const double s = 4.5 * unit;
    // Image y grows downwards, so -s is the tip: at unit 1 it lies 4.5 above `at`, and the base
    // 2.7 below it.
    const QPolygonF tri({at + QPointF(0, -s), at + QPointF(s * 0.95, s * 0.6), at + QPointF(-s * 0.95, s * 0.6)});
    p.save();
    p.setPen(QPen(QColor(255, 255, 250), 0.8 * unit));
    p.setBrush(style::kRelief.darker(130));
    p.drawPolygon(tri);
    p.restore();
}

namespace {

QPen roadPen(const QColor& c, double width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The casing shows as a rim on both sides of the fill: (5.2 - 3.4) / 2 = 0.9 units on a major
// road, 0.8 on a minor one. Keep each casing wider than its fill.
double casingWidth(bool major, double unit) { return (major ? 5.2 : 3.6) * unit; }
double fillWidth(bool major, double unit) { return (major ? 3.4 : 2.0) * unit; }

} // namespace

void drawRoadSample(QPainter& p, const QPolygonF& line, bool major, double unit)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(roadPen(major ? style::kMajorCasing : style::kMinorCasing, casingWidth(major, unit)));
    p.drawPolyline(line);
    p.setPen(roadPen(major ? style::kMajorFill : style::kMinorFill, fillWidth(major, unit)));
    p.drawPolyline(line);
    p.restore();
}

void drawRoads(QPainter& p, const std::vector<Road>& roads, double unit)
{
    // All casings of a class first, then all fills, so junctions merge cleanly;
    // major roads are drawn over minor ones.
    p.save();
    p.setBrush(Qt::NoBrush);
    for (bool major : {false, true}) {
        p.setPen(roadPen(major ? style::kMajorCasing : style::kMinorCasing, casingWidth(major, unit)));
        for (const Road& r : roads)
            if (r.major == major)
                p.drawPolyline(r.points);
        p.setPen(roadPen(major ? style::kMajorFill : style::kMinorFill, fillWidth(major, unit)));
        for (const Road& r : roads)
            if (r.major == major)
                p.drawPolyline(r.points);
    }
    p.restore();
}

void drawRivers(QPainter& p, const Hydrology& hy, double unit)
{
    p.save();
    for (const River& river : hy.rivers) {
        for (int i = 1; i < river.points.size(); ++i) {
            // The width grows by one unit each time the flow doubles: four times the threshold
            // gives 0.8 + 2 = 2.8 units, and the cap of 5.5 is met at about 26 times. The floor of
            // 1 keeps the logarithm from going negative.
            const double ratio = std::max(1.0f, river.flow[i] / hy.riverThreshold);
            const double width = unit * std::min(5.5, 0.8 + 1.0 * std::log2(ratio));
            p.setPen(QPen(style::kRiver, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(river.points[i - 1], river.points[i]);
        }
    }
    p.restore();
}
