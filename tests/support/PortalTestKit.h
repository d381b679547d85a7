#pragma once

#include "portal/PortalTiles.h"

#include <QColor>
#include <QPoint>
#include <QSize>

#include <functional>

class QScrollBar;
class QWidget;

namespace koriv {

class CustomScrollViewPage;
class PageStack;
class TapArea;

// What GUI tests do to the portal window, the way a user would, with every
// size read from the widgets themselves. `window` is a main window made by
// createMainWindow (or PortalWindow::window).

// The height of the top page's top bar, as laid out.
int topBarHeight(const PageStack *window);

// Resizes `window` so that its top page's body is `body`, shows it and waits
// until it is exposed with that body; false if it never is.
bool showWithBody(PageStack *window, QSize body);

// The home page's grid of tiles.
CustomScrollViewPage *homeGrid(const PageStack *window);
// The scroll bar the grid lays over its right margin.
QScrollBar *overlayScrollBar(const CustomScrollViewPage *grid);

// The index in portalTiles of the first tile that `matches`; -1 if none does.
int tileIndexWhere(const std::function<bool(const PortalTile &)> &matches);
// The first tile whose action is `action`: the KTVS tile, a notice tile, an
// address tile.
int tileIndexOf(TileAction action);

// The tap area (the clickable inner area) of tile `index` on the home page.
TapArea *tileTap(const PageStack *window, int index);

// The centre of tile `index`'s logo, in `window`'s coordinates.
QPoint logoInWindow(const PageStack *window, int index);

// A left click at `inWindow`, delivered as the window system delivers it: to
// whatever lies there.
void clickAt(PageStack *window, QPoint inWindow);
// A left click on the centre of `widget`, inside `window`.
void clickOn(PageStack *window, const QWidget *widget);

// Clicks the logo of tile `index`, scrolling it into view first as a user would.
void clickTile(PageStack *window, int index);
inline void clickTile(PageStack *window, TileAction action) { clickTile(window, tileIndexOf(action)); }

// Clicks the top page's back control; false if it has none.
[[nodiscard]] bool clickBack(PageStack *window);

// Whether `pixel` shows `colour`, give or take `tolerance` on each channel
// (rounding in scaling and blending).
bool sameColour(QRgb pixel, const QColor &colour, int tolerance = 2);

} // namespace koriv
