#include "HighContrast.h"

#include <windows.h>

namespace koriv::win32 {

namespace {

unsigned sysColour(int index)
{
    const COLORREF c = GetSysColor(index);
    return (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | unsigned(GetBValue(c));
}

} // namespace

std::optional<SysColours> highContrastColours()
{
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof(hc);
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) || !(hc.dwFlags & HCF_HIGHCONTRASTON))
        return std::nullopt;
    return SysColours{sysColour(COLOR_WINDOW),        sysColour(COLOR_WINDOWTEXT), sysColour(COLOR_HIGHLIGHT),
                      sysColour(COLOR_HIGHLIGHTTEXT), sysColour(COLOR_BTNFACE),    sysColour(COLOR_BTNTEXT)};
}

} // namespace koriv::win32
