/*
 * Writes bytes to the inherited standard handle, or else to the parent's console, and silently
 * gives up when neither can be had.
 */
#include "ConsoleOutput.h"

#include <windows.h>

namespace koriv::win32 {

namespace {

// The parent's console, attached to once.
HANDLE parentConsole()
{
    // A process can be attached to only one console, so this runs once and a failure is remembered
    // too.
    static const HANDLE console = AttachConsole(ATTACH_PARENT_PROCESS)
        ? CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)
        : INVALID_HANDLE_VALUE;
    return console;
}

} // namespace

void writeConsole(std::string_view text, bool toError)
{
    HANDLE out = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        out = parentConsole();
    if (out == INVALID_HANDLE_VALUE)
        return;
    while (!text.empty()) {
        DWORD written = 0;
        // One call may take only part of the text; a write of zero bytes ends the loop instead of
        // repeating forever.
        if (!WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr) || written == 0)
            return;
        text.remove_prefix(written);
    }
}

} // namespace koriv::win32
