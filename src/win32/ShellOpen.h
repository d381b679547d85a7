#pragma once

// The Windows shell calls behind the URL launcher, in plain C++ and Win32 so
// they can be built and tested without Qt.

#include <string>

namespace koriv::win32 {

// The outcome of one shell operation.
struct ShellAnswer
{
    bool value = false;
    // Set when the shell could not be asked at all (COM would not start).
    std::string error;
    // Why an open failed, from GetLastError (SE_ERR_NOASSOC: no handler).
    unsigned long systemError = 0;
};

// Whether the shell has an "open" command for `scheme` (for example L"https").
// An empty scheme has none. Blocks while the shell answers; call it on a
// worker thread.
ShellAnswer schemeHasHandler(const std::wstring &scheme);

// Opens `address` with the default handler of `scheme`, never as a program
// path. An empty scheme opens nothing. Blocks until the shell has handed the
// address over, which can take seconds; call it on a worker thread.
ShellAnswer openWithScheme(const std::wstring &address, const std::wstring &scheme);

} // namespace koriv::win32
