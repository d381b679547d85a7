#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace koriv {

// The zoom control in a corner of a zoomed map: the level in %, then zoom
// out, zoom in and the whole map. Its buttons are reached with Tab and named
// for screen readers; keys it does not use go on to the map.
class MapZoomControl : public QWidget
{
    Q_OBJECT

public:
    explicit MapZoomControl(QWidget *parent = nullptr);

    void setPercent(int percent);

signals:
    void zoomOutClicked();
    void zoomInClicked();
    void fitClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *addButton(const QString &text, const QString &name, const QString &tip);

    QLabel *m_level;
    QToolButton *m_out;
    QToolButton *m_in;
    QToolButton *m_fit;
};

} // namespace koriv
