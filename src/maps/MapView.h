#pragma once

#include "PlaceMarker.h"
#include "view/MapCoverage.h"
#include "view/MapViewport.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace koriv {

class MapOverview;
class MapZoomControl;

// A map page's body. It opens at the default view: the map at the top,
// centred across, at its natural size or scaled down to the body's width,
// cut off at the bottom; there the plain wheel and a drag do nothing.
//
// Ctrl+wheel and a touchpad pinch zoom about the pointer, +/- (with or
// without Ctrl) about the centre, a double click toggles the default view and
// 100 % about the pointer; 0, Ctrl+0 and Escape return to the default view;
// 1 or Ctrl+1 zooms to 100 % about the centre, F or Ctrl+2 shows the whole
// map. Steps of the wheel and the keys land on the whole map, 100 % and the
// powers of two. Once zoomed, a drag pans, the wheel scrolls (Shift+wheel
// across) and so do the arrow keys, Page Up/Down and Home/End. A short-lived
// indicator shows each new zoom; while zoomed, a zoom control stays in the
// bottom right corner and, unless the whole map is in view, an overview in
// the top right one. `?` shows the portal's keys.
//
// The map is drawn from tiles of its pyramid: those of the finest level
// needed at the current zoom, and, where they have not arrived yet, the best
// coarser tile at hand. A tile that cannot be decoded leaves its area empty.
class MapView : public QWidget
{
    Q_OBJECT

public:
    // `source` must outlive the view or tell it by being destroyed.
    MapView(TileSource &source, const QString &assetPath, const QString &title, QWidget *parent = nullptr);
    ~MapView() override;

    // Shows the map at 100 %, centred on `imagePoint` (image pixels) as far
    // as the map's edges allow, and marks the point for a few seconds. Before
    // the view has a size and its map, it does so as soon as they come.
    void showPlace(QPointF imagePoint);

    // Shows the map at 100 % with `mapPoint` (in the map's own pixels) at the
    // view's centre, as far as the map's edges allow. Before the map is known
    // or the view has its size, as soon as it is; a gesture meanwhile wins.
    void showAtFullSize(QPointF mapPoint);

    // Where the map lies in the view and at what zoom.
    const MapViewport &viewport() const { return m_viewport; }
    // Whether the map or its detail is still coming: while the source has yet
    // to learn its maps, and, once the map is known, until every visible tile
    // of the level the zoom needs is at hand or cannot be decoded (a view with
    // no size yet shows none of them: it is loading). Never for a map the
    // source lacks, nor once the source is gone. Screen readers hear it as
    // the view's busy state.
    bool isLoading() const;
    // The zoom indicator shows each new zoom this long, then fades out.
    static constexpr int indicatorHoldMs = 700;
    static constexpr int indicatorFadeMs = 400;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Makes the coverage once the source knows the map.
    void takePyramid();
    void zoomBy(qreal factor, QPointF at);
    // `steps` zoom steps in (out when negative) about `at`.
    void zoomSteps(int steps, QPointF at);
    void fitWholeMap();
    void centreOn(QPointF mapPoint);
    void applyPendingCentre();
    void makeControls();
    void updateControls();
    // The parts of the view a pan by `moved` scrolls, in the order to scroll
    // them: all of it, or, while the controls show, all but the controls.
    QList<QRect> scrolledParts(QPoint moved) const;
    void zoomTo(qreal scale, QPointF at);
    void resetView();
    void pan(QPointF delta);
    void viewChanged(bool zoomed);
    void requestTiles();
    void requestTilesAgain();
    void tileArrived(const TileKey &key);
    void tileLost(const TileKey &key);
    void updateTile(const TileKey &key);
    // The source's tile when decoded and cached, for the coverage to read.
    MapCoverage::TileAtHand atHand() const;
    // Tell screen readers of a new description or busy state.
    void describeView();
    // Where the marked place lies in the view.
    QPointF markerAt() const;
    void updateBusy();
    void paintIndicator(QPainter &painter);
    QFont indicatorFont() const;
    QRect indicatorRect(const QFont &font) const;
    void updateCursor();

    QPointer<TileSource> m_source;
    QString m_map;
    std::optional<MapCoverage> m_coverage;  // none when the source has no such map
    MapViewport m_viewport;
    QString m_description;  // as screen readers last heard them
    bool m_busy = false;
    QList<TileKey> m_requested;
    QSet<TileKey> m_arrived;  // announced ready since they were asked for
    bool m_dragging = false;
    QPointF m_dragFrom;
    QTimer m_indicatorHold;
    QVariantAnimation m_indicatorFade;
    qreal m_indicatorOpacity = 0;
    std::optional<QPointF> m_pendingCentre;
    bool m_markPendingCentre = false;  // and mark it, once shown
    PlaceMarker m_marker;
    MapZoomControl *m_zoomControl = nullptr;
    MapOverview *m_overview = nullptr;
};

} // namespace koriv
