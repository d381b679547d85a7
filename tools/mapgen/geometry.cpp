/*
 * Thins, smooths and measures polylines without keeping any state. Simplification recurses over
 * index ranges, marks the points to keep in one shared flag array, and copies them out in their
 * old order at the end.
 */
#include "geometry.h"

#include <QLineF>
#include <cmath>
#include <vector>

namespace {

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // A segment of zero length would divide by zero; t = 0 then measures the distance to `a`.
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(p, a + ab * t).length();
}

void markKept(const QPolygonF& line, int first, int last, double tol, std::vector<char>& keep)
{
    double worst = 0;
    int index = -1;
    for (int i = first + 1; i < last; ++i) {
        const double d = distanceToSegment(line[i], line[first], line[last]);
        if (d > worst) {
            worst = d;
            index = i;
        }
    }
    // `index` stays -1 when no point lies between the ends or all of them lie on the chord, which
    // ends the recursion.
    if (index < 0 || worst <= tol)
        return;
    keep[index] = 1;
    markKept(line, first, index, tol, keep);
    markKept(line, index, last, tol, keep);
}

} // namespace

QPolygonF simplify(const QPolygonF& line, double tolerance)
{
    if (line.size() < 3)
        return line;
    std::vector<char> keep(line.size(), 0);
    keep.front() = keep.back() = 1;
    markKept(line, 0, int(line.size()) - 1, tolerance, keep);
    QPolygonF out;
    for (int i = 0; i < line.size(); ++i)
        if (keep[i])
            out << line[i];
    return out;
}

QPolygonF smooth(const QPolygonF& line, int iterations)
{
    QPolygonF cur = line;
    for (int it = 0; it < iterations && cur.size() >= 3; ++it) {
        QPolygonF next;
        next << cur.front();
        // Each segment yields points at a quarter and three quarters of its length, so n points
        // become 2n: 5 points grow to 40 in three passes.
        for (int i = 0; i + 1 < cur.size(); ++i) {
            next << cur[i] * 0.75 + cur[i + 1] * 0.25;
            next << cur[i] * 0.25 + cur[i + 1] * 0.75;
        }
        next << cur.back();
        cur = next;
    }
    return cur;
}

double polylineLength(const QPolygonF& line)
{
    double len = 0;
    for (int i = 1; i < line.size(); ++i)
        len += QLineF(line[i - 1], line[i]).length();
    return len;
}
