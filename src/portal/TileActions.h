#pragma once

#include "PortalTiles.h"
#include "ui/TapArea.h"

namespace koriv {

// The action of `tile`, bound to `context`, a widget inside the home page
// through which it reaches the page stack.
TapArea::Action tileAction(const PortalTile &tile, QWidget *context);

// What a click on `tile` does, for screen readers.
QString tileDescription(const PortalTile &tile);

} // namespace koriv
