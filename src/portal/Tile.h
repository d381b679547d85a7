#pragma once

#include "ui/TapArea.h"

#include <QWidget>

class QLabel;

namespace koriv {

// One service tile of the home grid: a panel filling its cell; inside an inner
// margin, a tap area showing the logo, with the label strip laid over its top
// (the logo keeps its visible part below the strip when the label grows).
// The label takes the clicks that land on it and does nothing with them. The
// focus ring, when the keyboard brought the focus to the tap area, is drawn on
// the panel's outline. The tile is named by its label in the object tree; the
// tap area lies on its inner area, and the strip is the QLabel "tileLabel".
//
//   Tile (panel)
//   ├── TapArea  (inner area: logo, feedback, action)
//   └── QLabel   (label strip over the top of the inner area)
class Tile : public QWidget
{
    Q_OBJECT

public:
    Tile(const QString &label, DensityImage logo, TapArea::Action action, QWidget *parent = nullptr);
    Tile(const QString &label, const QPixmap &logo, TapArea::Action action, QWidget *parent = nullptr)
        : Tile(label, DensityImage(logo), std::move(action), parent) {}
    ~Tile() override;

    TapArea *tapArea() const { return m_tap; }
    // The width the label's longest word takes on one line, in its font.
    qreal widestLabelWord() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QMetaObject::Connection m_focusRingWatch;  // ended before the tile is taken apart

    // The panel less its margin: where the tap area and the label strip lie.
    QRect innerRect() const;
    void layOut();

    TapArea *m_tap;
    QLabel *m_label;
};

} // namespace koriv
