#pragma once

#include "ui/Page.h"

namespace koriv {

class MapListView;

// The list of the catalogue's maps; a row opens its map on a page of its own.
//
//   ListCartes (Page "Liste des cartes": title at the start of the bar)
//   └── MapListView (rows painted by MapRowDelegate over MapListModel)
class ListCartes : public Page
{
    Q_OBJECT

public:
    explicit ListCartes(QWidget *parent = nullptr);

    MapListView *list() const;

private:
    void open(int row);
};

} // namespace koriv
