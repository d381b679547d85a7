#pragma once

#include <QPoint>
#include <QString>

namespace koriv {

// A name printed on a map and the point it names.
struct MapPlace
{
    QString name;
    QString kind;     // "ville", "lac"...: free text, shown as given
    QPoint position;  // image pixels, inside the map

    friend bool operator==(const MapPlace &, const MapPlace &) = default;
};

} // namespace koriv
