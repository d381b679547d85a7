#pragma once

#include <QColor>

// The product's colours: a navy bar over a light page, white tiles, with the
// logos' teal and amber as accents.
namespace koriv::theme {

inline const QColor topBar{0x0B, 0x3C, 0x5D};
inline const QColor topBarText{0xFF, 0xFF, 0xFF};
inline const QColor pageBackground{0xEE, 0xF2, 0xF6};
inline const QColor tilePanel{0xFF, 0xFF, 0xFF};
inline const QColor tileBorder{0xD5, 0xDE, 0xE7};
inline const QColor tileText{0x16, 0x22, 0x2E};
inline const QColor hover{0x1D, 0x78, 0x74, 0x1C};
inline const QColor pressed{0x1D, 0x78, 0x74, 0x38};
inline const QColor focusRing{0xF2, 0xA5, 0x41};
inline const QColor accent{0x1D, 0x78, 0x74};
inline const QColor dialogShade{0x06, 0x1A, 0x29, 0x8C};
inline const QColor dialogCard{0xFF, 0xFF, 0xFF};

constexpr int topBarHeight = 56;
constexpr int focusRingWidth = 3;
constexpr int tileRadius = 10;
constexpr int dialogRadius = 12;

} // namespace koriv::theme

namespace koriv {

// The colours of a contrast theme the portal paints with, by their Windows
// names.
struct SystemColours
{
    QColor window;
    QColor windowText;
    QColor highlight;
    QColor highlightText;
    QColor buttonFace;
    QColor buttonText;
};

// Every colour the portal paints with, by what it is used for. Painters read
// Theme::current() when they paint; widgets that hold colours in a palette or
// a style sheet take them again on ThemeWatcher::changed().
struct Theme
{
    // The product's own look (the constants above).
    static Theme standard();
    // Every surface in the system's colours, as a contrast theme asks.
    static Theme fromSystem(const SystemColours &system);
    // The theme in force: the system's when it asks for its colours to be
    // followed (see ThemeWatcher), otherwise the standard one.
    static const Theme &current();

    bool operator==(const Theme &) const = default;

    bool system = false;  // made from the system's colours

    QColor page;
    QColor topBar;
    QColor topBarText;
    QColor topBarHover;
    QColor topBarPressed;
    QColor tilePanel;
    QColor tileBorder;
    QColor tileText;
    QColor hover;    // over a tile's logo or a list row, under the pointer
    QColor pressed;  // over a tile's logo while pressed
    // The focus ring: a band with a thin line each side of it, so that one of
    // them stands out from whatever lies next to the ring.
    QColor ringBand;
    QColor ringEdge;
    QColor dialogShade;
    QColor dialogShadow;  // each ring of the card's soft shadow
    QColor dialogCard;
    QColor dialogBorder;
    QColor dialogTitle;
    QColor dialogText;
    QColor dialogButtonText;
    QColor dialogButtonPressedText;  // darker, over the pressed tint
    QColor dialogButtonBorder;
    QColor listBackground;
    QColor listText;
    QColor albumGlyph;
    QColor moreGlyph;
    QColor indicator;  // the map's zoom indicator
    QColor indicatorBorder;
    QColor indicatorText;
};

} // namespace koriv
