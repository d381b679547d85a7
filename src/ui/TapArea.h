#pragma once

#include <QAbstractButton>
#include <QFuture>
#include <QPixmap>

#include <functional>

namespace koriv {

// A clickable area that shows an image centred and scaled down to fit (never
// enlarged). A primary-button click, Space or Enter runs its action; the
// action's pending result is dropped, its errors reported as uncaught. Draws
// its own hover and press feedback; what holds it draws the focus ring
// (FocusRing::shows), where the ring crosses nothing laid over the area.
class TapArea : public QAbstractButton
{
    Q_OBJECT

public:
    using Action = std::function<QFuture<void>()>;

    explicit TapArea(Action action, QWidget *parent = nullptr);

    void setImage(QPixmap image);
    // The rectangle the image is drawn in, in this widget's coordinates; empty without an image.
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Action m_action;
    QPixmap m_image;
    QPixmap m_scaled;  // m_image at the size last drawn
};

} // namespace koriv
