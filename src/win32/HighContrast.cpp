/*
 * Tells whether Windows' high contrast is on, reads the system colours that go with it, and picks
 * out the messages that may announce a change. The state is asked from the system first and from
 * the user's saved setting second.
 */
#include "HighContrast.h"

#include <windows.h>

#include <cwchar>

namespace koriv::win32 {

namespace {

unsigned sysColour(int index)
{
    // A COLORREF keeps red in its lowest byte, so the order is turned round: 0x00443322 becomes
    // 0x223344.
    const COLORREF c = GetSysColor(index);
    return (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | unsigned(GetBValue(c));
}

// The setting as Windows keeps it for the user, a number in a string. Read
// too where SystemParametersInfo never reports high contrast on (wine).
bool savedHighContrastOn()
{
    wchar_t flags[16] = {};
    // One character less than the zeroed buffer, so 30 of its 32 bytes; a longer value makes the
    // read fail and counts as off.
    DWORD size = sizeof(flags) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", L"Flags", RRF_RT_REG_SZ,
                     nullptr, flags, &size) != ERROR_SUCCESS)
        return false;
    return (wcstoul(flags, nullptr, 10) & HCF_HIGHCONTRASTON) != 0;
}

bool highContrastOn()
{
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof(hc);
    // Only a yes is final here; a failed call or an "off" goes on to the saved setting.
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON))
        return true;
    return savedHighContrastOn();
}

} // namespace

std::optional<SysColours> highContrastColours()
{
    if (!highContrastOn())
        return std::nullopt;
    return SysColours{sysColour(COLOR_WINDOW),        sysColour(COLOR_WINDOWTEXT), sysColour(COLOR_HIGHLIGHT),
                      sysColour(COLOR_HIGHLIGHTTEXT), sysColour(COLOR_BTNFACE),    sysColour(COLOR_BTNTEXT)};
}

bool changesColours(const void *message)
{
    switch (static_cast<const MSG *>(message)->message) {
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        return true;
    default:
        return false;
    }
}

} // namespace koriv::win32
