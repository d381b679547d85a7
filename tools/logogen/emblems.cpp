/*
 * Builds the emblems as lists of coloured, filled shapes from a few path helpers. The helpers make
 * simple outlines, stroked() turns lines into areas, and the emblem functions then join, cut and
 * clip these areas before giving them a colour. Coordinates are centred on (0, 0) with y growing
 * downwards, so a negative y lies above the centre. The functions keep no state and share only the
 * two tones below.
 */
#include "emblems.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRectF>
#include <cmath>
#include <initializer_list>

namespace {

// kSoft repeats this colour's components with its own alpha, so a change to palette::light must be
// made there too.
const QColor kWhite = palette::light;
// Secondary tone: the same light colour, partly see-through so the badge
// colour tints it. Used for the "back" parts of an emblem.
const QColor kSoft = QColor(0xF4, 0xF7, 0xFA, 175);

// Returns the area that a pen would cover, half the width on either side of the path: 6 reaches 3
// outwards and 3 inwards. Round a closed shape this is only a band along the edge, so callers that
// want the inside as well must unite or subtract the shape itself.
QPainterPath stroked(const QPainterPath &path, qreal width,
                     Qt::PenCapStyle cap = Qt::RoundCap,
                     Qt::PenJoinStyle join = Qt::RoundJoin)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(path).simplified();
}

QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath p(a);
    p.lineTo(b);
    return p;
}

QPainterPath circle(QPointF c, qreal r)
{
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPainterPath ellipse(QPointF c, qreal rx, qreal ry)
{
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

QPainterPath rect(const QRectF &r, qreal radius = 0)
{
    QPainterPath p;
    if (radius > 0)
        p.addRoundedRect(r, radius, radius);
    else
        p.addRect(r);
    return p;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    // Without this the edge from the last point to the first would get no stroke, and
    // softPolygon() would not grow that side.
    p.closeSubpath();
    return p;
}

// A polygon whose corners are rounded by growing it with a round-joined
// outline of the given width.
QPainterPath softPolygon(std::initializer_list<QPointF> points, qreal rounding)
{
    const QPainterPath core = polygon(points);
    // Grows the shape by half of rounding, so 6 moves the edges out by 3.
    return core.united(stroked(core, rounding)).simplified();
}

// Head-and-shoulders silhouette centred horizontally on x; `top` is the top
// of the head, `size` its overall height.
QPainterPath person(qreal x, qreal top, qreal size)
{
    // For person(0, -26, 58) the head's radius is 12.76, the shoulders start at y = 3 and the
    // figure ends at y = 32.
    const qreal headR = size * 0.22;
    QPainterPath head = circle({x, top + headR}, headR);
    const qreal shoulderTop = top + headR * 2 + size * 0.06;
    const qreal bottom = top + size;
    // The ellipse is centred on the bottom edge, so the clip below keeps its upper half as the
    // shoulders.
    QPainterPath body = ellipse({x, bottom}, size * 0.42, bottom - shoulderTop);
    body = body.intersected(rect(QRectF(x - size, shoulderTop - 1, size * 2, bottom - shoulderTop + 1)));
    return head.united(body);
}

} // namespace

namespace emblems {

Emblem globe()
{
    const qreal r = 38;
    QPainterPath g = stroked(circle({0, 0}, r), 6);
    g = g.united(stroked(ellipse({0, 0}, 16, r), 5));
    g = g.united(stroked(line({0, -r}, {0, r}), 5, Qt::FlatCap));
    g = g.united(stroked(line({-r, 0}, {r, 0}), 5, Qt::FlatCap));
    // Half the chord of the circle at y = 19, about 32.9, so that these two lines end on the ring
    // instead of crossing it.
    const qreal half = std::sqrt(r * r - 19.0 * 19.0);
    g = g.united(stroked(line({-half, -19}, {half, -19}), 5, Qt::FlatCap));
    g = g.united(stroked(line({-half, 19}, {half, 19}), 5, Qt::FlatCap));
    return {{g, kWhite}};
}

Emblem envelope()
{
    const QRectF body(-42, -28, 84, 58);
    QPainterPath flap(QPointF(-38, -24));
    flap.lineTo(0, 6);
    flap.lineTo(38, -24);
    QPainterPath folds(QPointF(-38, 26));
    folds.lineTo(-12, 6);
    folds.moveTo(38, 26);
    folds.lineTo(12, 6);
    QPainterPath env = rect(body, 7);
    // The flap and folds are cut out as grooves, so the envelope stays a single layer.
    env = env.subtracted(stroked(flap, 6));
    env = env.subtracted(stroked(folds, 4));
    return {{env, kWhite}};
}

Emblem camera()
{
    QPainterPath body = rect(QRectF(-42, -26, 58, 52), 11);
    body = body.subtracted(person(-13, -15, 34));
    // Growing by 3 puts the lens's left edge at x = 19, which leaves a gap of 3 to the body, whose
    // right edge is at 16.
    const QPainterPath lens = softPolygon({{22, -7}, {40, -19}, {40, 19}, {22, 7}}, 6);
    return {{body, kWhite}, {lens, kWhite}};
}

Emblem building()
{
    QPainterPath tower = rect(QRectF(-32, -38, 38, 72), 3);
    QPainterPath wing = rect(QRectF(10, -14, 26, 48), 3);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 2; ++col)
            tower = tower.subtracted(rect(QRectF(-24 + col * 14, -30 + row * 14, 8, 8)));
    }
    // The door ends at y = 34, level with the tower's foot and the top of the ground strip.
    tower = tower.subtracted(rect(QRectF(-19, 22, 12, 12)));
    for (int row = 0; row < 2; ++row)
        wing = wing.subtracted(rect(QRectF(19, -6 + row * 14, 8, 8)));
    const QPainterPath ground = rect(QRectF(-42, 34, 84, 6), 3);
    return {{tower, kWhite}, {wing, kSoft}, {ground, kWhite}};
}

Emblem vantixMark()
{
    // The halves mirror each other and meet along x = 0 from y = 16 to 34; move a point in both.
    const QPainterPath left = polygon({{-38, -30}, {-21, -30}, {0, 16}, {0, 34}, {-8, 34}});
    const QPainterPath right = polygon({{38, -30}, {21, -30}, {0, 16}, {0, 34}, {8, 34}});
    return {{left, kWhite}, {right, palette::amber}};
}

Emblem play()
{
    const QPainterPath ring = stroked(circle({0, 0}, 40), 5);
    // The corners' x values add up to 0, so the triangle's centre of mass, not its bounding box,
    // sits in the middle of the ring.
    const QPainterPath triangle = softPolygon({{-11, -19}, {22, 0}, {-11, 19}}, 8);
    return {{ring, kSoft}, {triangle, kWhite}};
}

Emblem community()
{
    const QPainterPath front = person(0, -26, 58);
    // Leaves 4 units clear around the front figure. The band covers only the outline, so the front
    // itself is subtracted from the back as well.
    const QPainterPath gap = stroked(front, 8);
    QPainterPath back = person(-25, -30, 46).united(person(25, -30, 46));
    back = back.subtracted(front).subtracted(gap);
    const QRectF clip(-60, -60, 120, 92);
    return {{back.intersected(rect(clip)), kSoft}, {front.intersected(rect(clip)), kWhite}};
}

Emblem foldedMap()
{
    // Neighbouring panels share an edge, at x = -13 and x = 13, and their slopes alternate to
    // suggest the folds.
    const QPainterPath p1 = polygon({{-38, -20}, {-13, -30}, {-13, 24}, {-38, 34}});
    const QPainterPath p2 = polygon({{-13, -30}, {13, -20}, {13, 34}, {-13, 24}});
    const QPainterPath p3 = polygon({{13, -20}, {38, -30}, {38, 24}, {13, 34}});
    // Map pin: a circle running into a point, with a round hole.
    const QPointF head(6, -16);
    // The triangle's upper corners lie 15.7 from the head's centre, just outside the radius of 15,
    // so the sides run on from the circle almost smoothly.
    QPainterPath pin = circle(head, 15).united(polygon({{-7.5, -8}, {6, 14}, {19.5, -8}}));
    pin = pin.subtracted(circle(head, 6));
    // The hole is filled before stroking; otherwise the halo would also run round the hole and
    // clear most of the map that shows through it.
    QPainterPath halo = stroked(pin.united(circle(head, 6)), 7);
    const auto fold = [&](const QPainterPath &panel) { return panel.subtracted(halo).subtracted(pin); };
    return {{fold(p1), kWhite}, {fold(p2), kSoft}, {fold(p3), kWhite}, {pin, palette::amber}};
}

Emblem addressBook()
{
    QPainterPath cover = rect(QRectF(-26, -38, 56, 76), 6);
    QPainterPath rings;
    // The rings straddle the cover's left edge at x = -26, 9 units outside and 8 inside.
    for (int i = 0; i < 4; ++i)
        rings.addRoundedRect(QRectF(-35, -27 + i * 16, 17, 6), 3, 3);
    // Clears the rings and a margin of 3 around them, so they stand apart from the cover.
    cover = cover.subtracted(stroked(rings, 6)).subtracted(rings);
    cover = cover.subtracted(person(4, -24, 34));
    cover = cover.subtracted(rect(QRectF(-9, 18, 26, 6), 3));
    QPainterPath tabs = rect(QRectF(33, -30, 7, 14), 2).united(rect(QRectF(33, -10, 7, 14), 2));
    return {{tabs, kSoft}, {cover, kWhite}, {rings.simplified(), kWhite}};
}

Emblem hardHat()
{
    // Drawn a little low so the hat, which is wider at the bottom, looks
    // centred in the badge.
    QPainterPath dome = ellipse({0, 18}, 34, 42).intersected(rect(QRectF(-40, -26, 80, 44)));
    // Starts above the dome's top at y = -24, so the grooves cut right through and split it into
    // three parts.
    QPainterPath ridges = line({-10, -30}, {-10, 18});
    ridges.moveTo(10, -30);
    ridges.lineTo(10, 18);
    dome = dome.subtracted(stroked(ridges, 4, Qt::FlatCap));
    const QPainterPath brim = rect(QRectF(-46, 18, 92, 12), 6);
    return {{dome, kWhite}, {brim, kWhite}};
}

Emblem archBridge()
{
    // Through arch: a flat arch springs from below the deck, rises above it,
    // and the deck hangs from it. The arch is a circle centred at (0, c)
    // through (+-40, 20) with its crown at (0, -24):
    // 40^2 + (20 - c)^2 = (c + 24)^2.
    const qreal c = (40.0 * 40.0 + 20.0 * 20.0 - 24.0 * 24.0) / (2.0 * (20.0 + 24.0));
    const qreal r = c + 24;
    // The upper point of the circle at x, valid only while x is within r of 0; archY(0) is the
    // crown, -24.
    const auto archY = [&](qreal x) { return c - std::sqrt(r * r - x * x); };
    // The clip ends at y = 20, which drops the lower part of the circle and leaves the arch.
    QPainterPath arch = stroked(circle({0, c}, r), 6, Qt::FlatCap)
                            .intersected(rect(QRectF(-50, -40, 100, 60)));
    QPainterPath hangers;
    for (qreal x : {-26.0, -13.0, 0.0, 13.0, 26.0}) {
        hangers.moveTo(x, archY(x));
        // Ends at y = 4, the top of the deck.
        hangers.lineTo(x, 4);
    }
    arch = arch.united(stroked(hangers, 5, Qt::FlatCap));
    const QPainterPath deck = rect(QRectF(-46, 4, 92, 8), 2);
    QPainterPath waves(QPointF(-27, 32));
    for (int i = 0; i < 3; ++i) {
        // One wave is 18 wide, a crest and then a trough. Three of them run from -27 to 27, and x
        // must equal the end of the previous wave.
        const qreal x = -27 + i * 18;
        waves.cubicTo(x + 4.5, 27, x + 4.5, 27, x + 9, 32);
        waves.cubicTo(x + 13.5, 37, x + 13.5, 37, x + 18, 32);
    }
    return {{arch, kWhite}, {deck.subtracted(arch), kWhite}, {stroked(waves, 5), kSoft}};
}

} // namespace emblems
