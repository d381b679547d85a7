#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QVariantAnimation>

class QPainter;

namespace koriv {

// The ring a map view draws around a place the finder opened it on: shown
// at once, held a few seconds, then faded out.
class PlaceMarker : public QObject
{
    Q_OBJECT

public:
    static constexpr int holdMs = 3000;
    static constexpr int fadeMs = 1000;

    explicit PlaceMarker(QObject *parent = nullptr);

    // Marks `imagePoint` (image pixels) from now on.
    void show(QPointF imagePoint);
    bool isShown() const { return m_opacity > 0; }
    qreal opacity() const { return m_opacity; }
    QPointF imagePoint() const { return m_point; }

    // The area the ring covers when centred on `at` (view pixels).
    static QRectF area(QPointF at);
    void paint(QPainter &painter, QPointF at) const;

signals:
    // The ring changed (faded a step, or went): repaint its area.
    void changed();

private:
    QPointF m_point;
    qreal m_opacity = 0;
    QTimer m_hold;
    QVariantAnimation m_fade;
};

} // namespace koriv
