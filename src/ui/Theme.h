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
