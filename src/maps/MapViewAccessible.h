#pragma once

namespace koriv {

// Makes screen readers meet a map page's body (MapView) as an image named by
// the map's title, described by the widget's accessible description. Called
// once at start-up; calling it again does nothing.
void installMapViewAccessible();

} // namespace koriv
