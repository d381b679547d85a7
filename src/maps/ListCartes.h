#pragma once

#include "ui/Page.h"

namespace koriv {

class MapListView;
class TileSource;

// The list of the catalogue's maps; a row opens its map on a page of its own.
//
//   ListCartes (Page "Liste des cartes": title at the start of the bar)
//   └── MapListView (rows painted by MapRowDelegate over MapListModel)
class ListCartes : public Page
{
    Q_OBJECT

public:
    // The maps it opens draw their tiles from `tiles`.
    explicit ListCartes(TileSource &tiles, QWidget *parent = nullptr);

private:
    friend struct ListCartesTestAccess;

    MapListView *list() const;
    void open(int row);

    TileSource &m_tiles;
};

} // namespace koriv
