#pragma once

#include "DensityImage.h"

#include <QAbstractButton>
#include <QFuture>
#include <QPixmap>

#include <functional>

namespace koriv {

// A clickable area that shows an image centred and scaled down to fit (never
// enlarged), drawn from its double-density copy on screens scaled above
// 100 %. A primary-button click, Space or Enter runs its action; the action's
// pending result is dropped, its errors reported as uncaught. Draws its own
// hover and press feedback; what holds it draws the focus ring
// (FocusRing::shows), where the ring crosses nothing laid over the area.
class TapArea : public QAbstractButton
{
    Q_OBJECT

public:
    using Action = std::function<QFuture<void>()>;

    explicit TapArea(Action action, QWidget *parent = nullptr);

    void setImage(DensityImage image);
    void setImage(QPixmap image) { setImage(DensityImage(std::move(image))); }
    // Keeps the image's visible pixels out of the top `height` pixels (where
    // something is laid over the area): the image moves down and shrinks only
    // as much as that needs.
    void setClearTop(int height);
    // The rectangle the image is drawn in, in this widget's coordinates; empty without an image.
    QRect imageRect() const;
    // The part of imageRect() whose rows hold visible pixels.
    QRect visibleImageRect() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Action m_action;
    DensityImage m_image;
    int m_clearTop = 0;
    QPixmap m_scaled;  // m_image at the size and device pixel ratio last drawn
};

} // namespace koriv
