#pragma once

#include <QAccessible>

namespace koriv {

// Makes screen readers see a PageStack's window holding only the entries on
// screen: a page covered by another is hidden, and so are its rows, buttons
// and texts, even those whose own interfaces would still call themselves
// showing (an item view's cells only look at their place in the view). The
// factory PageStack installs (installAccessibleFactory).
QAccessibleInterface *pageStackAccessible(const QString &className, QObject *object);

} // namespace koriv
