#pragma once

#include "Theme.h"

#include <optional>

class QPalette;

namespace koriv {

// The system colours the portal follows now, if the system asks for its own:
// on Windows while high contrast is on, elsewhere while the application's
// palette is a dark or a high-contrast one (see followedPalette).
std::optional<SystemColours> systemColoursToFollow();

// `palette`'s colours, when it differs from the style's `standard` one and
// is dark (its text lighter than its window) or of high contrast. Any other
// palette leaves the product's own look, which is readable by itself, in
// place: a palette is followed everywhere or nowhere.
std::optional<SystemColours> followedPalette(const QPalette &palette, const QPalette &standard);

// The palette's roles that carry Windows' system colours under its platform
// plugin, by their Windows names.
SystemColours systemColoursOf(const QPalette &palette);

// WCAG's contrast ratio of two opaque colours, from 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

} // namespace koriv
