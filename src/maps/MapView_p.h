#pragma once

// Not part of the product's interface: what tests and the benchmark read from
// a map view. It may change without notice.

#include "MapOverview.h"
#include "MapView.h"
#include "MapZoomControl.h"

#include <QLabel>
#include <QToolButton>

namespace koriv {

struct Q_AUTOTEST_EXPORT MapViewTestAccess
{
    using PaintReport = MapView::PaintReport;

    static const MapViewport &viewport(const MapView &view) { return view.m_viewport; }
    // Where the map is drawn; empty until some of it can be shown.
    static QRect imageRect(const MapView &view) { return view.imageRect(); }
    // Whether every visible tile of the level the zoom needs is at hand.
    static bool hasAllTiles(const MapView &view) { return view.hasAllTiles(); }
    // Called after each paint with what it drew.
    static void onPainted(MapView &view, std::function<void(const PaintReport &)> observer)
    {
        view.m_paintObserver = std::move(observer);
    }
    // The zoom indicator's opacity, 0 when hidden.
    static qreal indicatorOpacity(const MapView &view) { return view.m_indicatorOpacity; }
    // The marked place: its opacity, 0 when gone, and where it lies in the view.
    static qreal markerOpacity(const MapView &view) { return view.m_marker.opacity(); }
    static QPointF markerAt(const MapView &view) { return view.markerAt(); }
    // The zoom control and the overview; null until the map is known.
    static MapZoomControl *zoomControl(const MapView &view) { return view.m_zoomControl; }
    static MapOverview *overview(const MapView &view) { return view.m_overview; }
    // The zoom control's level and its buttons: out, in, the whole map.
    static QLabel *zoomLevel(const MapZoomControl &control) { return control.m_level; }
    static QList<QToolButton *> zoomButtons(const MapZoomControl &control)
    {
        return {control.m_out, control.m_in, control.m_fit};
    }
};

} // namespace koriv
