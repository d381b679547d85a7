#pragma once

#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "ui/DialogCard.h"
#include "ui/TopBar.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QToolButton>

namespace koriv {

// The parts of the portal's widgets that tests read, found in the object tree
// by the names the widgets give them; null (or empty) when a widget has no
// such part.

// A page's title and back control; the back control is null until the page
// stack has given the bar one.
inline QLabel *pageTitle(const TopBar &bar) { return bar.findChild<QLabel *>(QStringLiteral("pageTitle")); }
inline QToolButton *backButton(const TopBar &bar)
{
    return bar.findChild<QToolButton *>(QStringLiteral("backButton"));
}

// A dialog card's title, message and buttons (in the order they were added).
inline QLabel *dialogTitle(const DialogCard &card)
{
    return card.findChild<QLabel *>(QStringLiteral("dialogTitle"), Qt::FindDirectChildrenOnly);
}
inline QLabel *dialogMessage(const DialogCard &card)
{
    return card.findChild<QLabel *>(QStringLiteral("dialogMessage"), Qt::FindDirectChildrenOnly);
}
inline QList<QPushButton *> dialogButtons(const DialogCard &card)
{
    return card.findChildren<QPushButton *>(QStringLiteral("dialogButton"), Qt::FindDirectChildrenOnly);
}

// A tile's label strip.
inline QLabel *tileLabel(const Tile &tile)
{
    return tile.findChild<QLabel *>(QStringLiteral("tileLabel"), Qt::FindDirectChildrenOnly);
}

// The home grid's tile of portalTiles[index].
inline Tile *gridTile(const CustomScrollViewPage &grid, int index)
{
    return grid.findChild<Tile *>(portalTiles.at(size_t(index)).label.toString());
}

} // namespace koriv
