/*
 * Lays out and draws the map's furniture: the paper margin with its ticks, the title box, the
 * legend and the scale bar with a north arrow. computeLayout measures the boxes first, and the
 * drawing functions then fill those rectangles. Measuring and drawing share the same fonts, row
 * lists and metrics, so a change to a spacing in one has to be matched in the other. Sizes are
 * multiples of a unit derived from the sheet's dimensions, so the furniture grows with the map.
 */
#include "decor.h"

#include "features.h"
#include "relief.h"
#include "style.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace {

// 2.6 % of the shorter side, at least 16 px. A 2400 x 1700 sheet gets 44.2 px; the minimum applies
// when the shorter side is below about 615 px.
double marginFor(const MapSpec& spec) { return std::max(16.0, 0.026 * std::min(spec.width, spec.height)); }
double insetFor(const QRectF& frame) { return 0.02 * std::min(frame.width(), frame.height()); }

// Puts a narrow no-break space wherever the number of digits left is a multiple of three: 1500000
// has seven digits, so the breaks fall before the second and fifth, giving 1 500 000. The test on
// `i` prevents a leading space for six digits.
QString groupedNumber(int value)
{
    QString digits = QString::number(value), out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QChar(0x202F);
        out += digits[i];
    }
    return out;
}

QString subtitleFor(const MapSpec& spec)
{
    const QString scale = QStringLiteral("1:") + groupedNumber(spec.scaleDenominator);
    switch (spec.kind) {
    case MapKind::Country: return QStringLiteral("République du Koriv · Carte générale · ") + scale;
    case MapKind::Triangle: return QStringLiteral("Koriv · Carte de secteur · ") + scale;
    case MapKind::Regional: break;
    }
    return QStringLiteral("Koriv · Carte régionale · ") + scale;
}

struct TitleFonts {
    QFont title, sub;
    explicit TitleFonts(double u) : title(style::serif(34 * u, true)), sub(style::sans(13 * u)) {}
};

// The box fits the wider of the two lines plus 22 units on either side. Its height is 44.2 for the
// title line, 20.8 for the subtitle and 32 of padding, 97 units in all; drawTitle divides it up
// with the same factors.
QSizeF titleSize(const MapSpec& spec, double u)
{
    const TitleFonts f(u);
    const double w = std::max(QFontMetricsF(f.title).horizontalAdvance(spec.title),
                              QFontMetricsF(f.sub).horizontalAdvance(subtitleFor(spec)));
    return {w + 2 * 22 * u, 34 * u * 1.3 + 13 * u * 1.6 + 2 * 16 * u};
}

struct LegendRow {
    enum Kind { Major, Minor, River, Sea, Lake, City, Town, Village, Peak, Boundary, Triangle } kind;
    QString text;
};

// Gives the rows in printing order; those for sea, lakes, peaks, regions and triangle depend on
// the map's content. legendSize and drawLegend both use it, so the box has room for exactly the
// rows that are drawn.
std::vector<LegendRow> legendRows(const LegendContent& c)
{
    std::vector<LegendRow> rows = {{LegendRow::Major, QStringLiteral("Route principale")},
                                   {LegendRow::Minor, QStringLiteral("Route secondaire")},
                                   {LegendRow::River, QStringLiteral("Cours d'eau")}};
    if (c.sea)
        rows.push_back({LegendRow::Sea, QStringLiteral("Mer")});
    if (c.lakes)
        rows.push_back({LegendRow::Lake, QStringLiteral("Lac")});
    rows.push_back({LegendRow::City, QStringLiteral("Ville principale")});
    rows.push_back({LegendRow::Town, QStringLiteral("Ville")});
    rows.push_back({LegendRow::Village, QStringLiteral("Village")});
    if (c.peaks)
        rows.push_back({LegendRow::Peak, QStringLiteral("Sommet (altitude en m)")});
    if (c.regions)
        rows.push_back({LegendRow::Boundary, QStringLiteral("Limite de région")});
    if (c.triangle)
        rows.push_back({LegendRow::Triangle, QStringLiteral("Triangle QNS – LSV – KOLIMBA")});
    return rows;
}

struct LegendMetrics {
    double f, row, sym, pad, block;
    // `f` must stay the first member: members are initialised in order of declaration, and the
    // others are computed from it. At unit 1, f is 13, a row 24.7 and a block 32.5 px.
    explicit LegendMetrics(double u) : f(13 * u), row(1.9 * f), sym(3.0 * f), pad(0.9 * f), block(2.5 * f) {}
};

QSizeF legendSize(const LegendContent& c, double u)
{
    const LegendMetrics m(u);
    const QFontMetricsF fm(style::sans(m.f));
    double text = fm.horizontalAdvance(QStringLiteral("Altitudes (m)"));
    const auto rows = legendRows(c);
    for (const LegendRow& r : rows)
        text = std::max(text, fm.horizontalAdvance(r.text));
    // The width has to hold both the longest row and the altitude strip, which has topBand + 1
    // blocks because topBand is the index of the last one.
    const double w = std::max(m.sym + 0.6 * m.f + text, (c.topBand + 1) * m.block) + 2 * m.pad;
    // Padding, heading and rows, then 4.1 f for the altitude strip with its caption and numbers.
    // At unit 1 with six rows this gives 23.4 + 23.4 + 148.2 + 53.3 = 248.3 px.
    const double h = 2 * m.pad + 1.8 * m.f + rows.size() * m.row + 1.7 * m.f + 1.0 * m.f + 1.4 * m.f;
    return {w, h};
}

// Picks the largest round length that fits in 17 % of the frame's width. A 2400 x 1700 sheet at
// 1:250000 has a frame 2311.6 px wide, so the target is about 8.3 km and the result 5. The steps
// must stay in ascending order; targets under 1 km still give 1, and 200 is the upper limit.
double niceScaleKm(const MapSpec& spec, double framePx)
{
    const double target = 0.17 * framePx * kilometresPerPixel(spec);
    static const double steps[] = {1, 2, 4, 5, 10, 20, 25, 40, 50, 100, 200};
    double best = steps[0];
    for (double s : steps)
        if (s <= target)
            best = s;
    return best;
}

QSizeF scaleSize(const MapSpec& spec, const QRectF& frame, double u)
{
    const double f = 13 * u;
    const double bar = niceScaleKm(spec, frame.width()) / kilometresPerPixel(spec);
    // Adds one f of padding on each side of the bar and 3.5 f on the right for the north arrow.
    return {bar + 2 * f + 3.5 * f, 6.0 * f};
}

void drawBox(QPainter& p, const QRectF& r, double u, bool doubleLine)
{
    p.save();
    p.setPen(QPen(style::kInk, 1.4 * u));
    p.setBrush(QColor::fromRgb(style::kPaper));
    p.drawRect(r);
    if (doubleLine) {
        p.setPen(QPen(style::kInk, 0.7 * u));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(4 * u, 4 * u, -4 * u, -4 * u));
    }
    p.restore();
}

} // namespace

double unitFor(const MapSpec& spec)
{
    // The unit is the geometric mean of the sides over 1500: 2400 x 1700 gives about 1.35. A 960 x
    // 720 sheet would get 0.55, so the minimum of 0.85 applies and its text stays larger.
    return std::max(0.85, std::sqrt(double(spec.width) * spec.height) / 1500.0);
}

QRectF mapFrame(const MapSpec& spec)
{
    const double m = marginFor(spec);
    return QRectF(0, 0, spec.width, spec.height).adjusted(m, m, -m, -m);
}

// Puts the title in the top corner chosen by the spec, the legend at the bottom right and the
// scale at the bottom left, each inset by 2 % of the frame's shorter side. The legend content must
// be the same as that later given to drawLegend, or the rows will not match the box.
Layout computeLayout(const MapSpec& spec, const LegendContent& legend)
{
    Layout l;
    l.unit = unitFor(spec);
    l.frame = mapFrame(spec);
    const double d = insetFor(l.frame);
    const QSizeF ts = titleSize(spec, l.unit);
    const double tx = spec.titleCorner == Corner::TopLeft ? l.frame.left() + d : l.frame.right() - d - ts.width();
    l.title = QRectF(QPointF(tx, l.frame.top() + d), ts);
    const QSizeF ls = legendSize(legend, l.unit);
    l.legend = QRectF(QPointF(l.frame.right() - d - ls.width(), l.frame.bottom() - d - ls.height()), ls);
    const QSizeF ss = scaleSize(spec, l.frame, l.unit);
    l.scale = QRectF(QPointF(l.frame.left() + d, l.frame.bottom() - d - ss.height()), ss);
    return l;
}

void drawMargin(QPainter& p, const Layout& l, const MapSpec& spec)
{
    const QRectF sheet(0, 0, spec.width, spec.height);
    const double m = l.frame.left(), u = l.unit;
    // Two nested rectangles in one path: the default odd-even rule leaves the inner one unfilled,
    // so the paper colour covers the margin and the map inside the frame stays visible.
    QPainterPath margin;
    margin.addRect(sheet);
    margin.addRect(l.frame);
    p.fillPath(margin, QColor::fromRgb(style::kPaper));
    const QRectF outer = l.frame.adjusted(-0.45 * m, -0.45 * m, 0.45 * m, 0.45 * m);
    // Kilometre ticks between the neat line and the outer rule.
    const double stepKm = niceScaleKm(spec, l.frame.width()) / 2.0;
    const double stepPx = stepKm / kilometresPerPixel(spec);
    p.setPen(QPen(style::kInk, 0.8 * u));
    // Stopping one pixel short avoids a tick on top of the frame's own edge.
    for (double x = l.frame.left() + stepPx; x < l.frame.right() - 1; x += stepPx) {
        p.drawLine(QPointF(x, l.frame.top()), QPointF(x, outer.top()));
        p.drawLine(QPointF(x, l.frame.bottom()), QPointF(x, outer.bottom()));
    }
    for (double y = l.frame.top() + stepPx; y < l.frame.bottom() - 1; y += stepPx) {
        p.drawLine(QPointF(l.frame.left(), y), QPointF(outer.left(), y));
        p.drawLine(QPointF(l.frame.right(), y), QPointF(outer.right(), y));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(style::kInk, 0.8 * u));
    // Both rules are drawn after the ticks so that they cover the tick ends.
    p.drawRect(outer);
    p.setPen(QPen(style::kInk, 1.8 * u));
    p.drawRect(l.frame);
    const double creditPx = 0.28 * m;
    // Below 9 px the credit line is left out. A 960 x 720 sheet has an 18.7 px margin, which would
    // give 5.2 px text; a 2400 x 1700 sheet gets 12.4 px.
    if (creditPx >= 9) {
        p.setFont(style::sans(creditPx, false, true));
        p.setPen(style::kInk);
        const QRectF strip(outer.left(), outer.bottom(), outer.width(), sheet.bottom() - outer.bottom());
        p.drawText(strip, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Service cartographique du Koriv · Feuille %1").arg(spec.code));
    }
}

void drawTitle(QPainter& p, const Layout& l, const MapSpec& spec)
{
    const double u = l.unit;
    const TitleFonts f(u);
    drawBox(p, l.title, u, true);
    p.save();
    p.setPen(style::kInk);
    p.setFont(f.title);
    // Takes off the vertical padding that titleSize added. Of the remaining 65 units the title
    // line uses 44.2, the rule lies 1.95 lower, and the subtitle is centred in what is left.
    const QRectF inner = l.title.adjusted(0, 16 * u, 0, -16 * u);
    const QRectF titleLine(inner.left(), inner.top(), inner.width(), 34 * u * 1.3);
    p.drawText(titleLine, Qt::AlignHCenter | Qt::AlignVCenter, spec.title);
    const double ruleY = titleLine.bottom() + 0.15 * 13 * u;
    p.setPen(QPen(style::kInk, 0.7 * u));
    p.drawLine(QPointF(inner.center().x() - inner.width() * 0.3, ruleY), QPointF(inner.center().x() + inner.width() * 0.3, ruleY));
    p.setFont(f.sub);
    p.drawText(QRectF(inner.left(), ruleY, inner.width(), inner.bottom() - ruleY), Qt::AlignCenter, subtitleFor(spec));
    p.restore();
}

namespace {

// Roads, settlements and peaks go through shared drawing functions, while the other samples are
// drawn here. Saving and restoring the painter keeps a sample's pen and brush from affecting the
// row's text.
void drawLegendSymbol(QPainter& p, const LegendRow& r, const QRectF& cell, double u)
{
    const QPointF c = cell.center();
    // A bent line of three points, shared by the road and river samples, given as fractions of the
    // cell so that it scales with the row.
    const QPolygonF line({QPointF(cell.left() + 2 * u, c.y() + 0.15 * cell.height()),
                          QPointF(c.x(), c.y() - 0.15 * cell.height()),
                          QPointF(cell.right() - 2 * u, c.y() + 0.05 * cell.height())});
    const QRectF swatch = cell.adjusted(3 * u, 0.2 * cell.height(), -3 * u, -0.2 * cell.height());
    p.save();
    switch (r.kind) {
    case LegendRow::Major: drawRoadSample(p, line, true, u); break;
    case LegendRow::Minor: drawRoadSample(p, line, false, u); break;
    case LegendRow::River:
        p.setPen(QPen(style::kRiver, 2.2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(line);
        break;
    case LegendRow::Sea:
    case LegendRow::Lake:
        p.setPen(QPen(style::kShore, 1.0 * u));
        p.setBrush(QColor::fromRgb(r.kind == LegendRow::Sea ? style::kSeaDeep : style::kLake));
        p.drawRect(swatch);
        break;
    case LegendRow::City: drawSettlementSymbol(p, c, Rank::City, u); break;
    case LegendRow::Town: drawSettlementSymbol(p, c, Rank::Town, u); break;
    case LegendRow::Village: drawSettlementSymbol(p, c, Rank::Village, u); break;
    case LegendRow::Peak: drawPeakSymbol(p, c, u); break;
    case LegendRow::Boundary:
        // The wide tint goes first; in the other order it would cover the thin boundary line.
        p.setPen(QPen(style::kBoundaryTint, 9 * u, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(swatch.left(), c.y()), QPointF(swatch.right(), c.y()));
        p.setPen(QPen(style::kBoundary, 2.2 * u, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(swatch.left(), c.y()), QPointF(swatch.right(), c.y()));
        break;
    case LegendRow::Triangle:
        p.setPen(QPen(style::kTriangle, 2.0 * u, Qt::DashLine));
        p.setBrush(QColor(style::kTriangle.red(), style::kTriangle.green(), style::kTriangle.blue(), 40));
        p.drawRect(swatch);
        break;
    }
    p.restore();
}

// Draws the blocks from the lowest band up to and including topBand, which must be a valid index
// into style::kBands. Caption, numbers and outline use the caller's pen.
void drawAltitudeStrip(QPainter& p, const LegendMetrics& m, const QPointF& origin, int topBand)
{
    p.setFont(style::sans(m.f));
    p.drawText(QRectF(origin, QSizeF(10 * m.block, 1.5 * m.f)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Altitudes (m)"));
    const double y = origin.y() + 1.6 * m.f;
    p.setFont(style::sans(0.78 * m.f));
    for (int i = 0; i <= topBand; ++i) {
        const QRectF block(origin.x() + i * m.block, y, m.block, 1.0 * m.f);
        p.fillRect(block, QColor::fromRgb(style::kBands[i].colour));
        // The number is the band's lower limit, so it is centred on the block's left edge, where
        // that band begins, and not under its middle.
        p.drawText(QRectF(block.left() - m.block / 2, block.bottom(), m.block, 1.3 * m.f),
                   Qt::AlignCenter, QString::number(int(style::kBands[i].from)));
    }
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(origin.x(), y, (topBand + 1) * m.block, 1.0 * m.f));
}

} // namespace

void drawLegend(QPainter& p, const Layout& l, const LegendContent& c)
{
    const double u = l.unit;
    const LegendMetrics m(u);
    drawBox(p, l.legend, u, false);
    p.save();
    p.setPen(style::kInk);
    p.setFont(style::sans(1.05 * m.f, true));
    const double x0 = l.legend.left() + m.pad;
    double y = l.legend.top() + m.pad;
    p.drawText(QRectF(x0, y, l.legend.width(), 1.4 * m.f), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LÉGENDE"));
    // The advances for heading and rows are the same 1.8 f and m.row that legendSize adds up;
    // changing one alone shifts the strip out of the box.
    y += 1.8 * m.f;
    p.setFont(style::sans(m.f));
    for (const LegendRow& r : legendRows(c)) {
        drawLegendSymbol(p, r, QRectF(x0, y, m.sym, m.row), u);
        p.setPen(style::kInk);
        p.drawText(QRectF(x0 + m.sym + 0.6 * m.f, y, l.legend.width(), m.row), Qt::AlignLeft | Qt::AlignVCenter, r.text);
        y += m.row;
    }
    p.setPen(QPen(style::kInk, 0.7 * u));
    // The 0.2 f gap belongs to the strip's 4.1 f: blocks start 1.6 f below the origin, are 1.0 f
    // high and have 1.3 f of numbers beneath.
    drawAltitudeStrip(p, m, QPointF(x0, y + 0.2 * m.f), c.topBand);
    p.restore();
}

namespace {

// Two mirrored triangles share the edge from tip to base, the left one dark and the right one
// white. The painter's pen, brush and font are changed, so the caller restores them.
void drawNorthArrow(QPainter& p, const QPointF& base, double f)
{
    const QPointF tip = base + QPointF(0, -3.2 * f);
    const QPolygonF left({tip, base, base + QPointF(-0.8 * f, 0.5 * f)});
    const QPolygonF right({tip, base, base + QPointF(0.8 * f, 0.5 * f)});
    p.setPen(QPen(style::kInk, 0.08 * f));
    p.setBrush(style::kInk);
    p.drawPolygon(left);
    p.setBrush(Qt::white);
    p.drawPolygon(right);
    p.setFont(style::sans(1.1 * f, true));
    p.drawText(QRectF(tip.x() - f, tip.y() - 1.6 * f, 2 * f, 1.4 * f), Qt::AlignCenter, QStringLiteral("N"));
}

} // namespace

void drawScaleBar(QPainter& p, const Layout& l, const MapSpec& spec)
{
    const double u = l.unit, f = 13 * u;
    // The same length and conversion as in scaleSize, so the bar fits the box measured for it.
    const double km = niceScaleKm(spec, l.frame.width());
    const double bar = km / kilometresPerPixel(spec);
    drawBox(p, l.scale, u, false);
    p.save();
    const QPointF origin(l.scale.left() + f, l.scale.top() + 2.4 * f);
    const int parts = 4;
    p.setPen(QPen(style::kInk, 0.9 * u));
    p.setFont(style::sans(0.9 * f));
    for (int i = 0; i < parts; ++i) {
        const QRectF seg(origin.x() + i * bar / parts, origin.y(), bar / parts, 0.55 * f);
        p.setBrush(i % 2 ? Qt::white : style::kInk);
        p.drawRect(seg);
    }
    // Labels go at the start, middle and end of the four segments: a 5 km bar reads 0, 2.5 and 5
    // km.
    for (int i = 0; i <= parts; i += 2) {
        const double x = origin.x() + i * bar / parts;
        const double value = km * i / parts;
        QString text = QString::number(value, 'g', 3);
        if (i == parts)
            text += QStringLiteral(" km");
        const double w = QFontMetricsF(p.font()).horizontalAdvance(text);
        // The last label is centred by its number alone, so the figure stands under the bar's end
        // mark position and " km" runs on to the right; centring the whole text would shift the
        // figure left.
        const double left = i == parts ? x - QFontMetricsF(p.font()).horizontalAdvance(QString::number(value, 'g', 3)) / 2 : x - w / 2;
        p.drawText(QRectF(left, origin.y() - 1.6 * f, w + 2, 1.4 * f), Qt::AlignLeft | Qt::AlignBottom, text);
    }
    p.drawText(QRectF(origin.x(), origin.y() + 0.8 * f, bar, 1.5 * f), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Échelle 1:") + groupedNumber(spec.scaleDenominator));
    // The base lies 2.8 f to the right of the bar's end, inside the extra width that scaleSize
    // adds.
    drawNorthArrow(p, QPointF(l.scale.right() - 1.7 * f, l.scale.bottom() - 1.3 * f), f);
    p.restore();
}
