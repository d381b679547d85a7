/*
 * Shows an image inside a clickable area and runs an action on each click. Painting and
 * visibleImageRect() both take their geometry from imageRect(), so what is drawn and what is
 * reported agree. The scaled pixmap is kept between paints; a new image, a resize or a change of
 * screen drops it, and the next paint makes it again.
 */
#include "TapArea.h"

#include "Theme.h"
#include "UncaughtErrors.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace koriv {

TapArea::TapArea(Action action, QWidget *parent)
    : QAbstractButton(parent)
    , m_action(std::move(action))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Repaints the area when the pointer enters or leaves, which the hover feedback in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { dropResult(m_action()); });
}

void TapArea::setImage(DensityImage image)
{
    m_image = std::move(image);
    m_scaled = {};
    update();
}

void TapArea::setClearTop(int height)
{
    if (height == m_clearTop)
        return;
    m_clearTop = height;
    // The scaled pixmap may stay: paintEvent() compares its size with the new target and rescales
    // if they differ.
    update();
}

QRect TapArea::imageRect() const
{
    if (m_image.isNull())
        return {};
    const QSizeF natural = m_image.size();
    QSizeF shown = natural;
    if (natural.width() > width() || natural.height() > height())
        shown = natural.scaled(size(), Qt::KeepAspectRatio);
    QSize pixels = shown.toSize();
    const QRect centred(QPoint((width() - pixels.width()) / 2, (height() - pixels.height()) / 2), pixels);
    // A pixel of margin under what is laid over the top, for the smoothing's spread.
    const int clear = m_clearTop > 0 ? m_clearTop + 1 : 0;
    if (clear == 0 || centred.top() >= clear)
        return centred;
    const auto [first, last] = m_image.visibleRows();
    // `first` and `last` are fractions of the image's height. Without visible rows there is
    // nothing to keep clear, and the division below would have no valid divisor; transparent rows
    // may lie under the cover.
    if (last <= first || centred.top() + first * pixels.height() >= clear)
        return centred;
    // The visible rows fit between `clear` and the bottom, as large as they can.
    const qreal room = qMax(0, height() - clear);
    // For a 100 x 100 image in an area of that size, with clear = 60 and visible rows from 0.25 to
    // 0.75, room is 40 and the height becomes 40 / 0.5 = 80. The top is then 60 - 20 = 40, so the
    // visible rows span 60 to 100, and the transparent ones below fall outside the area.
    const int shownHeight = qMin(pixels.height(), int(room / (last - first)));
    pixels = natural.scaled(QSizeF(pixels.width(), shownHeight), Qt::KeepAspectRatio).toSize();
    const int top = qMax((height() - pixels.height()) / 2, int(std::ceil(clear - first * pixels.height())));
    return {QPoint((width() - pixels.width()) / 2, top), pixels};
}

QRect TapArea::visibleImageRect() const
{
    const QRect shown = imageRect();
    const auto [first, last] = m_image.visibleRows();
    if (shown.isEmpty() || last <= first)
        return {};
    // Rounded outwards at both ends, so a row that is only partly covered still counts.
    const int top = shown.top() + int(std::floor(first * shown.height()));
    const int bottom = shown.top() + int(std::ceil(last * shown.height()));
    return {shown.left(), top, shown.width(), bottom - top};
}

bool TapArea::event(QEvent *event)
{
    // A move to a screen of another scale: the next paint scales afresh.
    if (event->type() == QEvent::Resize || event->type() == QEvent::ScreenChangeInternal)
        m_scaled = {};
    return QAbstractButton::event(event);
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
        // Scale once per size and device pixel ratio, smoothly, from the copy
        // with enough pixels for that ratio; painting then copies pixels 1:1.
        const qreal dpr = p.device()->devicePixelRatioF();
        if (m_scaled.isNull() || m_scaled.deviceIndependentSize().toSize() != target.size()
            || !qFuzzyCompare(m_scaled.devicePixelRatio(), dpr)) {
            const QPixmap &source = m_image.sourceFor(dpr);
            // Scaled in device pixels: a width of 50 at a ratio of 1.5 takes 75. The ratio set
            // next makes it draw at 50 again.
            m_scaled = source.scaled(target.size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            m_scaled.setDevicePixelRatio(dpr);
        }
        p.drawPixmap(target.topLeft(), m_scaled);
    }
}

void TapArea::keyPressEvent(QKeyEvent *event)
{
    // The base class handles Space but not these keys. Repeats are swallowed, so holding the key
    // runs the action once.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace koriv
