#pragma once

#include "PortalTiles.h"
#include "ui/TapArea.h"

namespace koriv {

class TileSource;

// The action of `tile`, bound to `context`, a widget inside the home page
// through which it reaches the page stack. The map catalogue's pages draw
// their maps from `mapTiles`.
TapArea::Action tileAction(const PortalTile &tile, QWidget *context, TileSource &mapTiles);

// What a click on `tile` does, for screen readers.
QString tileDescription(const PortalTile &tile);

} // namespace koriv
