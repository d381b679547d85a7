#pragma once

// Not part of the product's interface: what tests and the benchmark read from
// a map page.

#include "Carte.h"

namespace koriv {

struct Q_AUTOTEST_EXPORT CarteTestAccess
{
    // The catalogue entry the page shows.
    static const KtvsCardData &card(const Carte &page) { return page.m_card; }
    // The page's map view.
    static MapView *mapView(const Carte &page) { return page.mapView(); }
    // Its place finder, once Ctrl+F has made it; null before.
    static PlaceFinder *finder(const Carte &page) { return page.m_finder; }
};

} // namespace koriv
