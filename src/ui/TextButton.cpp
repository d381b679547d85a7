/*
 * Styles a push button from the current theme through a style sheet and paints the focus ring over
 * it. The constructor gives ThemeWatcher a callback that rebuilds the whole sheet, so the colours
 * are those of the theme in force when it runs.
 */
#include "TextButton.h"

#include "FocusRing.h"
#include "FocusRingPainter.h"
#include "ThemeWatcher.h"

#include <QPainter>

namespace koriv {

namespace {

// Shared by the style sheet and the ring, so that the ring follows the button's corners.
constexpr int radius = 6;
constexpr int ringBand = 2;

QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString textButtonStyle()
{
    const Theme &theme = Theme::current();
    QColor hover = theme.dialogButtonText;
    hover.setAlpha(0x1C);
    QColor pressed = theme.dialogButtonText;
    pressed.setAlpha(0x38);
    // The first arg() fills %1 to %4 in one pass; the next two take the lowest markers left, %5
    // and then %6, so their order matters. The border keeps its 2px even when transparent, which
    // gives the button the same size in every theme.
    return QStringLiteral(
               "QPushButton { color: %1; background: transparent; border: 2px solid %4;"
               " border-radius: %5px; padding: 6px 16px; min-width: 40px; font-weight: 600; outline: none; }"
               "QPushButton:hover { background: %2; }"
               "QPushButton:pressed { color: %6; background: %3; }")
        .arg(theme.dialogButtonText.name(), rgba(hover), rgba(pressed), rgba(theme.dialogButtonBorder))
        .arg(radius)
        .arg(theme.dialogButtonPressedText.name());
}

} // namespace

TextButton::TextButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    ThemeWatcher::follow(this, [this] { setStyleSheet(textButtonStyle()); });
}

void TextButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!FocusRing::shows(this))
        return;
    QPainter p(this);
    paintFocusRing(p, rect(), radius, ringBand);
}

} // namespace koriv
