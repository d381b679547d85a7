#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include <functional>

namespace koriv {

// A small picture of the whole map with the part in view outlined, in a
// corner of a zoomed map. A click or a drag centres the view on the point
// under the pointer; with the focus, the arrow keys move the view by a tenth
// of the map, Home and End to its top and bottom. Keys it does not use go on
// to the map.
//
// The picture is the pyramid's coarsest tile, which the map view asks for
// first anyway: it is read from the tile source at each paint, never kept
// nor decoded for the overview; only its scaled copy is kept, made again when
// the tile, the size or the pixel density changes.
class MapOverview : public QWidget
{
    Q_OBJECT

public:
    using Picture = std::function<QImage()>;

    MapOverview(QSize natural, Picture picture, QWidget *parent = nullptr);

    // The part of the map in view, in image pixels.
    void setVisibleMapRect(const QRectF &visible);
    // Where a map point (image pixels) lies in the overview, and back.
    QPointF toOverview(QPointF mapPoint) const;
    QPointF toMap(QPointF overviewPoint) const;

    QSize sizeHint() const override;

signals:
    // The view should be centred on `mapPoint` (image pixels).
    void centreRequested(QPointF mapPoint);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Where the picture is drawn, inside the frame.
    QRectF pictureRect() const;
    // The part in view as outlined.
    QRectF outlineRect() const;
    // The pixels the outline's lines cover.
    QRect outlineBounds() const;
    const QPixmap &scaledPicture(const QImage &image, QSize size);

    QSize m_natural;
    Picture m_picture;
    QRectF m_visible;
    bool m_dragging = false;
    QPixmap m_scaled;
    qint64 m_scaledKey = 0;
    QSize m_scaledSize;
    qreal m_scaledRatio = 0;
};

} // namespace koriv
