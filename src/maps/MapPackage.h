#pragma once

#include <QString>

namespace koriv {

// The map images ship in their own resource file, kept out of the executable
// so that start-up never reads them. It is mapped into memory and registered
// under ":/" the first time a map is needed.

// The package's path: "koriv-maps.rcc" beside the executable (a build tree, or
// an installed Windows folder) or else in ../share/koriv-portal (an installed
// Linux tree).
QString mapPackagePath();

// Registers the package once; later calls return the first call's outcome.
// A missing package is logged; the maps then fail to load one by one.
bool ensureMapPackage();

} // namespace koriv
