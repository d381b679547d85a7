#pragma once

// The identity Windows groups the portal's windows under on the taskbar, in
// plain C++ and Win32 so it can be built and tested without Qt.

namespace koriv::win32 {

// A shortcut that should group with the running window must carry the same ID.
inline constexpr wchar_t appUserModelId[] = L"KORIV.VivevozKORIV";

// Gives the process the portal's AppUserModelID. Must run before the first
// window is created; returns false when Windows refuses it.
bool applyAppUserModelId();

} // namespace koriv::win32
