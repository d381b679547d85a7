// Switches Windows' high contrast on or off as the Settings app does: the
// scheme's colours into the session and HKCU\Control Panel\Colors, then the
// flag through SPI_SETHIGHCONTRAST, telling every window. Where Windows'
// call is not implemented (wine), the flag is saved where Windows keeps it,
// and every window told of the change.
//   high-contrast.exe black | white | off
// Exits 0 once done, 1 when Windows refuses, 2 on a wrong argument.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct SchemeColour
{
    int index;
    const wchar_t *name;  // its value's name under Control Panel\Colors
    COLORREF black;       // in "High Contrast Black"
    COLORREF white;       // in "High Contrast White"
};

constexpr SchemeColour scheme[] = {
    {COLOR_WINDOW, L"Window", RGB(0, 0, 0), RGB(255, 255, 255)},
    {COLOR_WINDOWTEXT, L"WindowText", RGB(255, 255, 255), RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, L"Hilight", RGB(0x1A, 0xEB, 0xFF), RGB(0x37, 0x00, 0x6E)},
    {COLOR_HIGHLIGHTTEXT, L"HilightText", RGB(0, 0, 0), RGB(255, 255, 255)},
    {COLOR_BTNFACE, L"ButtonFace", RGB(0, 0, 0), RGB(255, 255, 255)},
    {COLOR_BTNTEXT, L"ButtonText", RGB(255, 255, 255), RGB(0, 0, 0)},
    {COLOR_HOTLIGHT, L"HotTrackingColor", RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0x00, 0x9F)},
    {COLOR_GRAYTEXT, L"GrayText", RGB(0x3F, 0xF2, 0x3F), RGB(0x60, 0x00, 0x00)},
    {COLOR_3DFACE, L"ButtonFace", RGB(0, 0, 0), RGB(255, 255, 255)},
};

bool applyColours(bool black)
{
    constexpr int count = int(sizeof(scheme) / sizeof(scheme[0]));
    INT indices[count];
    COLORREF colours[count];
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    for (int i = 0; i < count; ++i) {
        indices[i] = scheme[i].index;
        colours[i] = black ? scheme[i].black : scheme[i].white;
        wchar_t value[16];
        std::swprintf(value, 16, L"%u %u %u", GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]));
        RegSetValueExW(key, scheme[i].name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value),
                       DWORD((std::wcslen(value) + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    return SetSysColors(count, indices, colours) != 0;
}

bool saveFlag(bool on)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    wchar_t flags[16];
    std::swprintf(flags, 16, L"%lu", on ? 126ul | HCF_HIGHCONTRASTON : 126ul);
    const bool saved = RegSetValueExW(key, L"Flags", 0, REG_SZ, reinterpret_cast<const BYTE *>(flags),
                                      DWORD((std::wcslen(flags) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return saved;
}

bool setFlag(bool on, const wchar_t *schemeName)
{
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof(hc);
    hc.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
    hc.lpszDefaultScheme = const_cast<wchar_t *>(schemeName);
    return SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(hc), &hc, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    const bool black = std::wcscmp(argv[1], L"black") == 0;
    const bool white = std::wcscmp(argv[1], L"white") == 0;
    if (!black && !white && std::wcscmp(argv[1], L"off") != 0)
        return 2;
    if ((black || white) && !applyColours(black)) {
        std::fprintf(stderr, "high-contrast: the colours were refused\n");
        return 1;
    }
    const bool on = black || white;
    if (!setFlag(on, black ? L"High Contrast Black" : L"High Contrast White")) {
        std::fprintf(stderr, "high-contrast: SPI_SETHIGHCONTRAST is refused, the flag is saved instead\n");
        if (!saveFlag(on))
            return 1;
    }
    return 0;
}
