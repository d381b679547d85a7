#include "icon.h"

#include "emblems.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

// The geometry is laid out on a 256-unit canvas centred on (0, 0).
// packaging/icons/koriv-portal.svg repeats it by hand: keep the two in step.
namespace {

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

struct KShape {
    QPainterPath stem;
    QPainterPath upperArm;
    QPainterPath lowerArm;
};

KShape kShape(bool small)
{
    KShape k;
    if (small) {
        // No gaps at icon sizes where they would blur into grey.
        k.stem.addRoundedRect(QRectF(-64, -72, 42, 144), 6, 6);
        k.upperArm = polygon({{-22, -6}, {28, -72}, {76, -72}, {26, -6}});
        k.lowerArm = polygon({{-22, 6}, {26, 6}, {76, 72}, {28, 72}});
    } else {
        k.stem.addRoundedRect(QRectF(-66, -68, 34, 136), 8, 8);
        k.upperArm = polygon({{-22, -5}, {32, -68}, {72, -68}, {18, -5}});
        k.lowerArm = polygon({{-22, 5}, {18, 5}, {72, 68}, {32, 68}});
    }
    return k;
}

} // namespace

QImage renderIcon(int size)
{
    const bool small = size < 32;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    p.translate(128, 128);
    p.setPen(Qt::NoPen);

    const qreal radius = small ? 127 : 120;
    if (!small) {
        // Soft contact shadow, as under the tile logos.
        QRadialGradient shadow(QPointF(0, 3), radius + 5);
        shadow.setColorAt(0.92, QColor(0x16, 0x22, 0x2E, 60));
        shadow.setColorAt(1.0, QColor(0x16, 0x22, 0x2E, 0));
        p.setBrush(shadow);
        p.drawEllipse(QPointF(0, 3), radius + 5, radius + 5);
    }

    // The badge, lit from the upper left like the tile logos, with a rim.
    QRadialGradient badge(QPointF(0, 0), radius * 1.35, QPointF(-48, -64));
    badge.setColorAt(0.0, palette::navy.lighter(128));
    badge.setColorAt(0.55, palette::navy);
    badge.setColorAt(1.0, palette::navy.darker(118));
    p.setBrush(badge);
    p.drawEllipse(QPointF(0, 0), radius, radius);
    if (!small) {
        const qreal rim = 5;
        p.setPen(QPen(palette::navy.darker(140), rim));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), radius - rim / 2, radius - rim / 2);
        p.setPen(Qt::NoPen);
    }

    const KShape k = kShape(small);
    if (!small) {
        p.setBrush(QColor(0x16, 0x22, 0x2E, 70));
        p.drawPath(k.stem.united(k.upperArm).united(k.lowerArm).translated(0, 4));
    }
    p.setBrush(palette::light);
    p.drawPath(k.stem);
    p.drawPath(k.upperArm);
    p.setBrush(palette::amber);
    p.drawPath(k.lowerArm);
    p.end();
    return image;
}
