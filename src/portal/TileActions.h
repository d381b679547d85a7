#pragma once

#include "PortalTiles.h"
#include "ui/TapArea.h"

#include <functional>

namespace koriv {

class PageStack;

// Opens the map catalogue on `stack`; made by the application, which owns
// what the catalogue's pages draw their maps from.
using OpenCatalogue = std::function<void(PageStack &stack)>;

// The action of `tile`, bound to `context`, a widget inside the home page
// through which it reaches the page stack; the map catalogue tile runs
// `openCatalogue` (nothing when it is empty). An address tile's action hands its
// address to the system's URL launcher and returns the pending result: it
// finishes with no value once the launcher has opened the address (whatever
// the open request answered), or with a LauncherError, "Could not launch "
// and the address when the launcher refuses it, or the launcher's own error.
// That action needs no context.
TapArea::Action tileAction(const PortalTile &tile, QWidget *context, const OpenCatalogue &openCatalogue);

// What a click on `tile` does, for screen readers.
QString tileDescription(const PortalTile &tile);

} // namespace koriv
