#pragma once

#include <QToolButton>

namespace koriv {

// A button of the map's zoom control. Its box (border, padding, font) comes
// from the control's style sheet; it paints itself, in the theme's colours,
// so that a repaint costs a fill and a line of text rather than a pass
// through the style sheet.
class ZoomButton : public QToolButton
{
public:
    explicit ZoomButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace koriv
