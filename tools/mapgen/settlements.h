#pragma once

#include "hydrology.h"

#include <QRectF>
#include <QString>
#include <vector>

enum class Rank { City, Town, Village };

struct Settlement {
    QPointF pos;  // image pixels
    QString name;
    Rank rank = Rank::Village;
};

// Places towns where people would settle: low ground, near rivers and
// coasts, never in water, spaced according to their importance.
std::vector<Settlement> placeSettlements(const MapSpec& spec, const Terrain& terrain,
                                         const Hydrology& hydro, const std::vector<QRectF>& reserved);
