#include "TapArea.h"

#include "Theme.h"
#include "UncaughtErrors.h"

#include <QKeyEvent>
#include <QPainter>

namespace koriv {

TapArea::TapArea(Action action, QWidget *parent)
    : QAbstractButton(parent)
    , m_action(std::move(action))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { dropResult(m_action()); });
}

void TapArea::setImage(QPixmap image)
{
    m_image = std::move(image);
    m_scaled = {};
    update();
}

QRect TapArea::imageRect() const
{
    if (m_image.isNull())
        return {};
    const QSizeF natural = m_image.deviceIndependentSize();
    QSizeF shown = natural;
    if (natural.width() > width() || natural.height() > height())
        shown = natural.scaled(size(), Qt::KeepAspectRatio);
    const QSize pixels = shown.toSize();
    return {QPoint((width() - pixels.width()) / 2, (height() - pixels.height()) / 2), pixels};
}

void TapArea::resizeEvent(QResizeEvent *event)
{
    m_scaled = {};
    QAbstractButton::resizeEvent(event);
}

void TapArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? Theme::current().pressed : Theme::current().hover);
        p.drawRoundedRect(area, theme::tileRadius - 4, theme::tileRadius - 4);
    }

    const QRect target = imageRect();
    if (!target.isEmpty()) {
        // Scale once per size, smoothly; painting then copies pixels 1:1.
        const qreal dpr = devicePixelRatioF();
        if (m_scaled.isNull() || m_scaled.deviceIndependentSize().toSize() != target.size()) {
            m_scaled = m_image.scaled(target.size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            m_scaled.setDevicePixelRatio(dpr);
        }
        p.drawPixmap(target.topLeft(), m_scaled);
    }
}

void TapArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace koriv
