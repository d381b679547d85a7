#pragma once

#include <QAccessible>
#include <QString>

namespace koriv {

class MapViewport;

// Makes screen readers meet a map page's body (MapView) as an image named by
// the map's title, described by its view ("Ajustée à la largeur" or the
// zoom), and busy while the map or the tiles its zoom needs are loading
// (MapView::isLoading). The factory MapView installs (installAccessibleFactory).
QAccessibleInterface *mapViewAccessible(const QString &className, QObject *object);

// The accessible description of a map view showing `viewport`.
QString mapViewDescription(const MapViewport &viewport);

} // namespace koriv
