#pragma once

#include "PortalTiles.h"

#include <QScrollArea>

#include <array>

class QScrollBar;

namespace koriv {

class Tile;
class TileSource;

// The home page's body: the service tiles in a four-column grid of
// square cells that follows the body's width, scrolling vertically when it is
// taller than the body. The scroll bar is laid over the right outer margin, so
// its appearing never changes the width the cells are computed from.
class CustomScrollViewPage : public QScrollArea
{
    Q_OBJECT

public:
    // The map catalogue tile opens pages that draw their maps from `mapTiles`.
    explicit CustomScrollViewPage(TileSource &mapTiles, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend struct CustomScrollViewPageTestAccess;

    void layOutGrid();
    void syncScrollBar();

    std::array<Tile *, portalTileCount> m_tiles{};
    QScrollBar *m_scrollBar;
};

} // namespace koriv
