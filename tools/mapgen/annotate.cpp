/*
 * Finds summits in the height grid and puts names on the map for peaks, settlements, seas, lakes
 * and rivers. findPeaks has to run before drawPeaks, which takes its list. The labelling functions
 * share one LabelPlacer, whose result says whether a text found room, and accepted names are
 * appended to the gazetteer. Names for seas, lakes and rivers are requested before a place is
 * known, so a failed label still uses one up. Reordering the calls or loops can therefore change
 * which names and labels appear.
 */
#include "annotate.h"

#include "features.h"
#include "geometry.h"
#include "style.h"

#include <QFontMetricsF>
#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

// Looks at every second cell of the square around the point and skips those off the grid. The
// comparison is strict, so several cells of a flat top can pass; the spacing test in findPeaks
// then thins them out.
bool isLocalMaximum(const Grid& h, int x, int y, int radius)
{
    const float v = h.at(x, y);
    for (int yy = y - radius; yy <= y + radius; yy += 2)
        for (int xx = x - radius; xx <= x + radius; xx += 2)
            if (h.inside(xx, yy) && h.at(xx, yy) > v)
                return false;
    return true;
}

// The pad widens the rectangles on all four sides before the test, so points just outside also
// count as inside.
bool insideAny(const std::vector<QRectF>& rects, const QPointF& p, double pad)
{
    for (const QRectF& r : rects)
        if (r.adjusted(-pad, -pad, pad, pad).contains(p))
            return true;
    return false;
}

QFont spaced(QFont f, double percent)
{
    f.setLetterSpacing(QFont::PercentageSpacing, percent);
    return f;
}

} // namespace

// Collects candidates on a coarse grid, sorts them by height, then keeps them greedily so that a
// higher summit displaces lower ones close to it. May return fewer than `count`, or none.
std::vector<Peak> findPeaks(const Terrain& t, const std::vector<QRectF>& reserved, int count, NameGenerator& names)
{
    const Grid& h = t.height;
    const int radius = std::max(6, std::min(h.w, h.h) / 14);
    // With a maximum of 2000 the threshold is 900; with 600 it would be 270, so 350 applies and
    // low terrain may get no peaks.
    const float floor = float(std::max(350.0, 0.45 * t.maxHeight));
    std::vector<Peak> peaks;
    for (int y = radius; y < h.h - radius; y += 3)
        for (int x = radius; x < h.w - radius; x += 3)
            if (h.at(x, y) > floor && isLocalMaximum(h, x, y, radius)) {
                const QPointF p = t.toImage(x, y);
                // The pad equals ten grid cells in image pixels, which keeps room for the symbol
                // beside the reserved boxes.
                if (!insideAny(reserved, p, 40 * t.cellPx / 4))
                    peaks.push_back({p, h.at(x, y), {}});
            }
    std::stable_sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.height > b.height; });
    std::vector<Peak> kept;
    for (const Peak& p : peaks) {
        const bool apart = std::none_of(kept.begin(), kept.end(), [&](const Peak& k) {
            return QLineF(k.pos, p.pos).length() < radius * t.cellPx;
        });
        if (apart && int(kept.size()) < count)
            kept.push_back(p);
    }
    // The prefixes repeat in order of height: the fifth peak is a "Mont " again. Stems are taken
    // after the selection, so rejected candidates use none.
    static const char* const kKinds[] = {"Mont ", "Pic ", "Puy ", "Crêt "};
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i].name = QString::fromUtf8(kKinds[i % 4]) + names.stem();
    return kept;
}

// The symbol is drawn even when its label finds no room; the gazetteer lists labelled peaks, by
// name without the height.
void drawPeaks(QPainter& p, LabelPlacer& labels, const std::vector<Peak>& peaks, double unit, Gazetteer& placed)
{
    const QFont font = style::sans(13 * unit, false, true);
    for (const Peak& peak : peaks) {
        drawPeakSymbol(p, peak.pos, unit);
        const QString text = QStringLiteral("%1 %2").arg(peak.name).arg(int(std::lround(peak.height)));
        if (labels.placeNear(text, font, peak.pos, 6 * unit, style::kRelief.darker(140)))
            placed.push_back({peak.name, QStringLiteral("sommet"), peak.pos});
    }
}

void labelSettlements(LabelPlacer& labels, const std::vector<Settlement>& towns, double unit, Gazetteer& placed)
{
    // One pass per rank, so cities claim their space before towns, and towns before villages.
    for (Rank rank : {Rank::City, Rank::Town, Rank::Village})
        for (const Settlement& s : towns) {
            if (s.rank != rank)
                continue;
            const double r = settlementRadius(rank, unit);
            const QFont font = rank == Rank::City  ? style::sans(19 * unit, true)
                               : rank == Rank::Town ? style::sans(15 * unit, true)
                                                    : style::sans(12.5 * unit);
            const QString text = rank == Rank::City ? s.name.toUpper() : s.name;
            if (labels.placeNear(text, font, s.pos, r + 0.25 * font.pixelSize(), style::kInk))
                placed.push_back({text,
                                  rank == Rank::City   ? QStringLiteral("ville")
                                  : rank == Rank::Town ? QStringLiteral("bourg")
                                                       : QStringLiteral("village"),
                                  s.pos});
        }
}

namespace {

// Sea points ranked by their distance to the nearest land.
std::vector<std::pair<double, QPointF>> openSea(const Terrain& t)
{
    const Grid& h = t.height;
    std::vector<QPointF> land, sea;
    // The sampling step grows with the grid because openSea compares each sea sample with each
    // land sample.
    const int step = std::max(2, std::max(h.w, h.h) / 90);
    for (int y = 0; y < h.h; y += step)
        for (int x = 0; x < h.w; x += step)
            (h.at(x, y) >= 0 ? land : sea).push_back(QPointF(x, y));
    std::vector<std::pair<double, QPointF>> ranked;
    for (const QPointF& s : sea) {
        // Without land this value stays for all samples, and the stable sort leaves them in scan
        // order. Distances are in cells, while the returned points are in image pixels.
        double nearest = 1e30;
        for (const QPointF& l : land)
            nearest = std::min(nearest, QLineF(s, l).length());
        ranked.push_back({nearest, t.toImage(s.x(), s.y())});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return ranked;
}

} // namespace

// The first name is the sea, later ones are gulfs. Candidates are tried from the most open water
// inwards until one is accepted; if none is, that name is dropped and the loop goes on.
void labelSea(LabelPlacer& labels, const Terrain& t, NameGenerator& names, int count, double unit,
              Gazetteer& placed)
{
    if (!t.hasSea || count <= 0)
        return;
    const QFont font = spaced(style::serif(24 * unit, false, true), 118);
    std::vector<QPointF> used;
    for (int k = 0; k < count; ++k) {
        const QString text = (k == 0 ? QStringLiteral("Mer de ") : QStringLiteral("Golfe de ")) + names.stem();
        for (const auto& [dist, at] : openSea(t)) {
            // Names already placed must be at least 30 % of the area's width away, otherwise a
            // gulf would land right beside the sea's name.
            const bool apart = std::none_of(used.begin(), used.end(), [&](const QPointF& u) {
                return QLineF(u, at).length() < 0.3 * t.area.width();
            });
            if (apart && labels.placeAt(text, font, at, style::kWaterText)) {
                used.push_back(at);
                placed.push_back({text, k == 0 ? QStringLiteral("mer") : QStringLiteral("golfe"), at});
                break;
            }
        }
    }
}

void labelLakes(LabelPlacer& labels, const Terrain& t, const Hydrology& hy, NameGenerator& names, double unit,
                Gazetteer& placed)
{
    const QFont font = style::serif(15 * unit, false, true);
    for (const Lake& lake : hy.lakes) {
        const QString text = QStringLiteral("Lac de ") + names.stem();
        // Diameter of a circle with the lake's area: 314 cells of 4 px give about 80 px. A name
        // under 64 px is tried on the water first; otherwise, or if that fails, it goes beside the
        // lake, 36 px from the centre.
        const double diameter = 2 * std::sqrt(lake.cells / 3.14159) * t.cellPx;
        const QPointF at = t.toImage(lake.centre.x(), lake.centre.y());
        if ((QFontMetricsF(font).horizontalAdvance(text) < 0.8 * diameter
             && labels.placeAt(text, font, at, style::kWaterText))
            || labels.placeNear(text, font, at, diameter * 0.45, style::kWaterText))
            placed.push_back({text, QStringLiteral("lac"), at});
    }
}

namespace {

// A nearly straight stretch of the river long enough for its name: returns
// the middle point and the angle, or false.
bool straightStretch(const QPolygonF& line, double length, QPointF& mid, double& angle)
{
    // The search starts a third of the way along the points, which leaves out the upper or lower
    // end where the line begins.
    for (int start = line.size() / 3; start < line.size(); start += 2) {
        double run = 0;
        int end = start;
        while (end + 1 < line.size() && run < length)
            run += QLineF(line[end], line[end + 1]).length(), ++end;
        // Later starts leave an even shorter remainder, so searching on is pointless.
        if (run < length)
            return false;
        const QLineF chord(line[start], line[end]);
        // Chord against path length measures straightness: a 100 px run needs its ends at least 96
        // px apart.
        if (chord.length() < 0.96 * run)
            continue;
        // QLineF counts angles counter-clockwise, while the image's y axis points down, hence the
        // sign change.
        angle = -chord.angle();
        if (angle < -90)
            angle += 180;
        if (angle > 90)
            angle -= 180;
        if (std::abs(angle) > 40)
            continue;
        mid = chord.center();
        return true;
    }
    return false;
}

} // namespace

// Tries rivers by falling weight until `count` names are placed. Each river must have a non-empty
// flow list, since its last value is read.
void labelRivers(LabelPlacer& labels, const Hydrology& hy, NameGenerator& names, int count, double unit,
                 Gazetteer& placed)
{
    std::vector<const River*> order;
    for (const River& r : hy.rivers)
        order.push_back(&r);
    // The logarithm damps the flow, so a long river can outrank a short one with much more water.
    auto weight = [](const River* r) { return polylineLength(r->points) * std::log(r->flow.back() + 1); };
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return weight(a) > weight(b); });
    const QFont font = spaced(style::serif(14 * unit, false, true), 110);
    int placedCount = 0;
    for (const River* r : order) {
        if (placedCount >= count)
            break;
        const QString text = names.river();
        QPointF mid;
        double angle = 0;
        if (!straightStretch(r->points, QFontMetricsF(font).horizontalAdvance(text) * 1.15, mid, angle))
            continue;
        const double offset = 0.9 * font.pixelSize();
        const double rad = angle * M_PI / 180.0;
        // Points down the image for a level name, so the first attempt sits above the river and
        // the second below it.
        const QPointF normal(-std::sin(rad), std::cos(rad));
        if (labels.placeAt(text, font, mid - normal * offset, style::kWaterText, angle)
            || labels.placeAt(text, font, mid + normal * offset, style::kWaterText, angle)) {
            ++placedCount;
            placed.push_back({text, QStringLiteral("rivière"), mid});
        }
    }
}
