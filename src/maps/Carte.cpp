#include "Carte.h"

#include "MapView.h"

namespace koriv {

Carte::Carte(const KtvsCardData &card, TileSource &tiles, QWidget *parent)
    : Page(card.title.toString(), TopBar::TitlePlacement::Start,
           new MapView(tiles, card.imagePath.toString(), card.title.toString()), parent)
    , m_card(card)
{
    setFocusProxy(mapView());  // the zoom and pan keys work as soon as the page shows
}

MapView *Carte::mapView() const
{
    return static_cast<MapView *>(body());
}

} // namespace koriv
