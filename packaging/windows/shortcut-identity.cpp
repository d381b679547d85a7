// Run by the installer after it creates the Start-menu shortcut, so that the
// shortcut carries the portal's AppUserModelID and groups with its window:
//   koriv-shortcut-id set <shortcut.lnk>   stores the ID; exit 0 when stored
//   koriv-shortcut-id get <shortcut.lnk>   prints the ID the shortcut carries
#include "win32/AppIdentity.h"
#include "win32/ShortcutIdentity.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <string>

using namespace koriv::win32;

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    const std::wstring command = argv[1];
    const std::wstring path = argv[2];
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    int status = 2;
    if (command == L"set") {
        status = setShortcutAppUserModelId(path, appUserModelId) ? 0 : 1;
    } else if (command == L"get") {
        const auto id = shortcutAppUserModelId(path);
        if (id)
            std::wprintf(L"%ls\n", id->c_str());
        status = id ? 0 : 1;
    }
    CoUninitialize();
    return status;
}
