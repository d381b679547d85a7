#pragma once

#include <QString>

namespace koriv {

// The map images ship in their own resource file next to the executable, kept
// out of the executable so that start-up never reads them. It is mapped into
// memory and registered under ":/" the first time a map is needed.

// The package's path: "koriv-maps.rcc" in the executable's directory.
QString mapPackagePath();

// Registers the package once; later calls return the first call's outcome.
// A missing package is logged; the maps then fail to load one by one.
bool ensureMapPackage();

} // namespace koriv
