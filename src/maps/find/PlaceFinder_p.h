#pragma once

// Not part of the product's interface: what tests read from the place finder.

#include "PlaceFinder.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace koriv {

struct Q_AUTOTEST_EXPORT PlaceFinderTestAccess
{
    static QLineEdit *field(const PlaceFinder &finder) { return finder.m_field; }
    static QLabel *count(const PlaceFinder &finder) { return finder.m_count; }
    static QListWidget *results(const PlaceFinder &finder) { return finder.m_results; }
};

} // namespace koriv
