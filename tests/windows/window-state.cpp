// What a test of the deployed portal reads and does to its top-level windows
// under wine, as the user's shell would:
//   window-state.exe minimize <title>  minimises the window; exits 0 once it is
//   window-state.exe iconic <title>    exits 0 when it is minimised, 1 when not
//   window-state.exe count <title>     prints how many visible windows have the title
// Exits 2 when no window has the title.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search
{
    const wchar_t *title;
    int count = 0;
};

BOOL CALLBACK countWindow(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && std::wstring(title) == search->title)
        ++search->count;
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 3;
    const std::wstring command = argv[1];
    if (command == L"count") {
        Search search{argv[2]};
        EnumWindows(countWindow, reinterpret_cast<LPARAM>(&search));
        std::printf("%d\n", search.count);
        return 0;
    }
    HWND window = FindWindowW(nullptr, argv[2]);
    if (!window)
        return 2;
    if (command == L"minimize") {
        ShowWindow(window, SW_MINIMIZE);
        for (int i = 0; i < 50 && !IsIconic(window); ++i)
            Sleep(100);
    }
    return IsIconic(window) ? 0 : 1;
}
