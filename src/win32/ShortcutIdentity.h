#pragma once

// The AppUserModelID stored in a shortcut (.lnk), in plain C++ and Win32. A
// Start-menu shortcut that carries the running window's ID is the one the
// taskbar groups that window with and pins.

#include <optional>
#include <string>

namespace koriv::win32 {

// Stores `id` in the shortcut at `path`; false when Windows refuses.
// The calling thread must have initialised COM.
bool setShortcutAppUserModelId(const std::wstring &path, const std::wstring &id);

// The ID the shortcut at `path` carries, or nothing when it has none or
// cannot be read.
std::optional<std::wstring> shortcutAppUserModelId(const std::wstring &path);

} // namespace koriv::win32
