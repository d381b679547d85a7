#pragma once

#include <QAccessible>

namespace koriv {

// Makes screen readers meet a map page's body (MapView) as an image named by
// the map's title, described by the widget's accessible description. The
// factory MapView installs (installAccessibleFactory).
QAccessibleInterface *mapViewAccessible(const QString &className, QObject *object);

} // namespace koriv
