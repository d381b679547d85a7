#pragma once

#include "catalogue/MapCatalogue.h"
#include "ui/Page.h"

#include <QPoint>

#include <optional>

namespace koriv {

class MapView;
class PlaceFinder;
class TileSource;

// One map on a page of its own: the map's title in the top bar, the map below.
//
//   Carte (Page: title at the start of the bar, back control from the stack)
//   ├── MapView (the map, top-centred, fitted to the width)
//   └── PlaceFinder (made by Ctrl+F, over the map)
class Carte : public Page
{
    Q_OBJECT

public:
    // `card` must outlive the page (catalogue entries live for the whole run);
    // the map's tiles come from `tiles`.
    Carte(const KtvsCardData &card, TileSource &tiles, QWidget *parent = nullptr);

    // Shows `position` (image pixels) at 100 %, marked for a few seconds.
    void showPlace(QPoint position);

private:
    MapView *mapView() const;
    // A result of the finder: here if on this map, else on a page of its own.
    void openPlace(int map, std::optional<QPoint> position);
    // Made when first asked for: a page never searched holds no finder.
    PlaceFinder *finder();

    const KtvsCardData &m_card;
    TileSource &m_tiles;
    PlaceFinder *m_finder = nullptr;
};

} // namespace koriv
