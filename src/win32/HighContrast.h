#pragma once

#include <optional>

// Windows' contrast themes, in plain C++ and Win32 so it can be built and
// tested without Qt.

namespace koriv::win32 {

// System colours as 0xRRGGBB, by their GetSysColor names.
struct SysColours
{
    unsigned window;
    unsigned windowText;
    unsigned highlight;
    unsigned highlightText;
    unsigned buttonFace;
    unsigned buttonText;
};

// The system colours while high contrast is on (SPI_GETHIGHCONTRAST), or
// nothing while it is off.
std::optional<SysColours> highContrastColours();

// Whether `message`, a MSG a window received, tells that the system's
// colours or its contrast setting may have changed.
bool changesColours(const void *message);

} // namespace koriv::win32
