#pragma once

#include <QPointF>
#include <QString>
#include <vector>

// The names printed on a sheet and the points they name, in image pixels:
// what the portal's place finder searches.
struct NamedPlace {
    QString name;
    QString kind;  // French, lower case: "ville", "lac"...
    QPointF pos;
};

using Gazetteer = std::vector<NamedPlace>;

// Writes `places` as the sidecar the map tiler reads (<image>.places.tsv:
// name, kind, x, y apart by tabs, one place a line).
bool saveGazetteer(const Gazetteer& places, const QString& path, QString* error);
