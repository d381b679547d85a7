#pragma once

#include <QAccessible>

namespace koriv {

// Installs, once per process, the factory that gives screen readers a widget
// class's own interface. Each such class calls it first in its constructor,
// so the factory is in place before anything can ask for one of its widgets,
// whichever code (the portal or a test) makes the first.
template <QAccessible::InterfaceFactory factory>
void installAccessibleFactory()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

} // namespace koriv
