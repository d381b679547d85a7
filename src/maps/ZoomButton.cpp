/*
 * Paints a tool button entirely by hand, in layers: hover tint, focus ring, then text, with
 * colours read from the theme at each paint.
 */
#include "ZoomButton.h"

#include "ui/FocusRing.h"
#include "ui/Theme.h"

#include <QPainter>

namespace koriv {

namespace {

constexpr qreal radius = 6;    // as the style sheet's border-radius
constexpr qreal ringWidth = 2; // its border width
constexpr int hoverAlpha = 0x30;

} // namespace

ZoomButton::ZoomButton(QWidget *parent)
    : QToolButton(parent)
{
}

void ZoomButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme &theme = Theme::current();
    const QRectF box(rect());
    if (underMouse()) {
        QColor hover = theme.indicatorText;
        hover.setAlpha(hoverAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(box, radius, radius);
    }
    if (FocusRing::shows(this)) {
        // The pen straddles its path, so moving in by 1 keeps the 2-pixel ring inside the button,
        // with its outer corners still at radius 6.
        const qreal inset = ringWidth / 2;
        painter.setPen(QPen(theme.ringBand, ringWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    }
    // Needed after the hover step, whose NoPen would leave the text undrawn.
    painter.setPen(theme.indicatorText);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

} // namespace koriv
