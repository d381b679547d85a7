#pragma once

#include "GridMetrics.h"
#include "PortalTiles.h"
#include "TileActions.h"

#include <QScrollArea>

#include <array>

class QKeyEvent;
class QScrollBar;

namespace koriv {

class Tile;

// The home page's body: the service tiles in a four-column grid of
// square cells that follows the body's width (fewer columns where a label's
// longest word in a large font would not fit its cell), scrolling vertically when it is
// taller than the body. The scroll bar is laid over the right outer margin, so
// its appearing never changes the width the cells are computed from. The
// arrows move the focus between tiles, Up and Down by rows; the first tile
// takes the focus given to the page.
class CustomScrollViewPage : public QScrollArea
{
    Q_OBJECT

public:
    // The map catalogue tile runs `openCatalogue`.
    explicit CustomScrollViewPage(OpenCatalogue openCatalogue, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int tileIndexOf(const QObject *tap) const;
    bool moveFocus(int from, const QKeyEvent &key);
    void layOutGrid();
    void syncScrollBar();

    std::array<Tile *, portalTileCount> m_tiles{};
    int m_columns = GridMetrics::columns;  // as laid out last; Up and Down step by it
    QScrollBar *m_scrollBar;
};

} // namespace koriv
