#pragma once

#include <QPushButton>

namespace koriv {

// A flat text button in the theme's colours, with the product's focus ring
// when the keyboard brought the focus (see FocusRing) in place of the
// style's own focus rectangle.
class TextButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TextButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace koriv
