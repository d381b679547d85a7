#pragma once

#include "MapCatalogue.h"
#include "ui/Page.h"

namespace koriv {

class MapView;

// One map on a page of its own: the map's title in the top bar, the map below.
//
//   Carte (Page: title at the start of the bar, back control from the stack)
//   └── MapView (the map, top-centred, fitted to the width)
class Carte : public Page
{
    Q_OBJECT

public:
    // `card` must outlive the page (catalogue entries live for the whole run).
    explicit Carte(const KtvsCardData &card, QWidget *parent = nullptr);

    const KtvsCardData &card() const { return m_card; }
    MapView *mapView() const;

private:
    const KtvsCardData &m_card;
};

} // namespace koriv
