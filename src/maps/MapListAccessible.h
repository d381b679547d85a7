#pragma once

#include <QAccessible>

namespace koriv {

// Gives screen readers the map list as a list named by the widget's
// accessible name, whose rows are items named by their map's title, with one
// action, Press, that opens the map as a click does. Rows out of view, or
// under a page that covers the list, are not showing. The factory MapListView
// installs (installAccessibleFactory).
QAccessibleInterface *mapListAccessible(const QString &className, QObject *object);

} // namespace koriv
