#pragma once

#include <QPolygonF>

// Douglas-Peucker simplification; keeps both end points.
QPolygonF simplify(const QPolygonF& line, double tolerance);

// Chaikin corner cutting; keeps both end points.
QPolygonF smooth(const QPolygonF& line, int iterations);

double polylineLength(const QPolygonF& line);
