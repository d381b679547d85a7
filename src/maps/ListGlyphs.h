#pragma once

#include <QPixmap>

namespace koriv {

// The map list's two glyphs, drawn in code on a 24×24 grid: an album (a
// bound picture book) and the vertical three dots of a "more" menu.
enum class ListGlyph { Album, More };

constexpr int listGlyphSize = 24;

// The glyph in `colour` at listGlyphSize logical pixels for the given device
// pixel ratio.
QPixmap renderListGlyph(ListGlyph glyph, qreal devicePixelRatio, const QColor &colour);

} // namespace koriv
