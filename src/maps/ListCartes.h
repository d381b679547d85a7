#pragma once

#include "ui/Page.h"

#include <QPoint>

#include <optional>

namespace koriv {

class MapListView;
class PlaceFinder;
class TileSource;

// The list of the catalogue's maps; a row opens its map on a page of its own.
//
//   ListCartes (Page "Liste des cartes": title at the start of the bar)
//   ├── MapListView (rows painted by MapRowDelegate over MapListModel)
//   └── PlaceFinder (made by Ctrl+F or typing on the list, over the rows)
class ListCartes : public Page
{
    Q_OBJECT

public:
    // The maps it opens draw their tiles from `tiles`.
    explicit ListCartes(TileSource &tiles, QWidget *parent = nullptr);

private:
    MapListView *list() const;
    void open(int row);
    void openPlace(int map, std::optional<QPoint> position);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Made when first asked for.
    PlaceFinder *finder();

    TileSource &m_tiles;
    PlaceFinder *m_finder = nullptr;
};

} // namespace koriv
