#include "Carte.h"

#include "MapView.h"

namespace koriv {

Carte::Carte(const KtvsCardData &card, QWidget *parent)
    : Page(card.title.toString(), TopBar::TitlePlacement::Start,
           new MapView(card.imagePath.toString(), card.title.toString()), parent)
    , m_card(card)
{
}

MapView *Carte::mapView() const
{
    return static_cast<MapView *>(body());
}

} // namespace koriv
