#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <vector>

// Draws text with a light halo and keeps labels from overlapping each other
// or the map furniture.
class LabelPlacer {
public:
    LabelPlacer(QPainter& painter, const QRectF& bounds) : painter_(painter), bounds_(bounds) {}

    void reserve(const QRectF& rect) { taken_.push_back(rect); }

    // Tries the usual positions around a point symbol; false if none is free.
    bool placeNear(const QString& text, const QFont& font, const QPointF& anchor, double gap,
                   const QColor& colour);

    // Centred on `centre`, optionally rotated (degrees); `force` ignores collisions.
    bool placeAt(const QString& text, const QFont& font, const QPointF& centre, const QColor& colour,
                 double angle = 0, bool force = false);

private:
    bool isFree(const QRectF& rect) const;
    void drawText(const QString& text, const QFont& font, const QPointF& baseline, const QColor& colour);

    QPainter& painter_;
    QRectF bounds_;
    std::vector<QRectF> taken_;
};
