#pragma once

#include "MapCatalogue.h"
#include "ui/Page.h"

namespace koriv {

class MapView;
class TileSource;

// One map on a page of its own: the map's title in the top bar, the map below.
//
//   Carte (Page: title at the start of the bar, back control from the stack)
//   └── MapView (the map, top-centred, fitted to the width)
class Carte : public Page
{
    Q_OBJECT

public:
    // `card` must outlive the page (catalogue entries live for the whole run);
    // the map's tiles come from `tiles`.
    Carte(const KtvsCardData &card, TileSource &tiles, QWidget *parent = nullptr);

private:
    friend struct CarteTestAccess;

    MapView *mapView() const;

    const KtvsCardData &m_card;
};

} // namespace koriv
