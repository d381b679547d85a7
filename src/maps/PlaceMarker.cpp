/*
 * Runs a ring's life on a single-shot timer that starts a fade, with the opacity as the shared
 * state. Each change is announced by changed(); painting is left to the caller, who supplies the
 * position in the view.
 */
#include "PlaceMarker.h"

#include "ui/Theme.h"

#include <QPainter>

namespace koriv {

namespace {

constexpr qreal ringRadius = 22;
constexpr qreal ringWidth = 4;
constexpr qreal dotRadius = 4;

} // namespace

PlaceMarker::PlaceMarker(QObject *parent)
    : QObject(parent)
{
    m_hold.setSingleShot(true);
    m_hold.setInterval(holdMs);
    connect(&m_hold, &QTimer::timeout, &m_fade, [this] { m_fade.start(); });
    m_fade.setDuration(fadeMs);
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        emit changed();
    });
}

void PlaceMarker::show(QPointF imagePoint)
{
    // A fade still running would overwrite the full opacity set below, so it stops first. Starting
    // the hold again gives a repeated call its whole time.
    m_fade.stop();
    m_point = imagePoint;
    m_opacity = 1.0;
    m_hold.start();
    emit changed();
}

QRectF PlaceMarker::area(QPointF at)
{
    // 22 + 4 + 2 = 28, which leaves 2.5 pixels beyond the halo's outer edge at 25.5 for
    // antialiasing.
    const qreal r = ringRadius + ringWidth + 2;
    return {at - QPointF(r, r), QSizeF(2 * r, 2 * r)};
}

void PlaceMarker::paint(QPainter &painter, QPointF at) const
{
    if (m_opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    // A light halo under the ring keeps it clear over dark and light tints.
    const Theme &t = Theme::current();
    painter.setBrush(Qt::NoBrush);
    // At 7 wide against the ring's 4, the halo shows 1.5 pixels on either side.
    painter.setPen(QPen(t.tilePanel, ringWidth + 3));
    painter.drawEllipse(at, ringRadius, ringRadius);
    painter.setPen(QPen(t.ringBand, ringWidth));
    painter.drawEllipse(at, ringRadius, ringRadius);
    painter.setPen(QPen(t.tilePanel, 2));
    painter.setBrush(t.system ? t.tileText : t.topBar);
    painter.drawEllipse(at, dotRadius, dotRadius);
    painter.restore();
}

} // namespace koriv
