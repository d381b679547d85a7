#pragma once

// Not part of the product's interface: what tests and the benchmark read from
// the map list page.

#include "ListCartes.h"

namespace koriv {

struct Q_AUTOTEST_EXPORT ListCartesTestAccess
{
    // The page's rows.
    static MapListView *list(const ListCartes &page) { return page.list(); }
    // Its place finder, once Ctrl+F or typing has made it; null before.
    static PlaceFinder *finder(const ListCartes &page) { return page.m_finder; }
};

} // namespace koriv
