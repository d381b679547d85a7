#include "ListCartes.h"

#include "Carte.h"
#include "MapCatalogue.h"
#include "MapListView.h"
#include "ui/PageStack.h"

namespace koriv {

ListCartes::ListCartes(TileSource &tiles, QWidget *parent)
    : Page(QStringLiteral("Liste des cartes"), TopBar::TitlePlacement::Start, new MapListView(tiles), parent)
    , m_tiles(tiles)
{
    setFocusProxy(list());  // keyboard focus lands on the rows when the page is pushed
    connect(list(), &MapListView::opened, this, &ListCartes::open);
}

MapListView *ListCartes::list() const
{
    return static_cast<MapListView *>(body());
}

void ListCartes::open(int row)
{
    if (PageStack *stack = PageStack::of(this))
        stack->push(new Carte(mapEntry(row), m_tiles));
}

} // namespace koriv
