#pragma once

#include "tiles/TilePackageFormat.h"

#include <QList>
#include <QString>

#include <optional>

// The places named on a map supplied as an image, from its sidecar
// `<image>.places.tsv`: UTF-8, one place a line, four fields apart by tabs:
//
//   name <TAB> kind <TAB> x <TAB> y
//
// x and y in the image's pixels (decimals are rounded). Empty lines and lines
// starting with # are skipped.
//
// The sidecar of `image`; an empty list when it has none. A sidecar that
// cannot be read, or a line that breaks the rules, gives nothing and the
// file, line and rule in `error`.
std::optional<QList<koriv::tilepackage::PackedPlace>> readPlacesFile(const QString &image, QString *error);

// Where the sidecar of `image` lies.
QString placesFilePath(const QString &image);
