/*
 * Reads the machine's address policy from the registry into a PolicyReading. Each known tile is
 * looked up under its own key: an absent value is skipped, an unreadable or wrongly typed one adds
 * a warning, and the others are added as UTF-8 text. One bad value therefore does not stop the
 * rest from being read.
 */
#include "PolicyRegistry.h"

#include <windows.h>

namespace koriv::win32 {

namespace {

// Widens byte by byte, which is right for ASCII only.
std::wstring wide(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    // The first call measures and the second fills. The length is passed explicitly, so no
    // terminator is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::string failure(LONG code)
{
    return "cannot be read (error " + std::to_string(code) + ")";
}

} // namespace

addresses::PolicyReading readPolicyRegistry()
{
    const std::string name(addresses::policyRegistryName);
    HKEY key = nullptr;
    // Asks for the 64-bit view, so a 32-bit build reads the same key as a 64-bit one.
    const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(addresses::policyRegistryKey).c_str(), 0,
                                      KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key);
    // No key means no policy is set, which is normal and gives no warning.
    if (opened == ERROR_FILE_NOT_FOUND)
        return {};
    if (opened != ERROR_SUCCESS)
        return {{}, {name + ": " + failure(opened) + ": the built-in addresses stay"}};
    addresses::PolicyReading reading;
    for (const addresses::AddressTile &tile : addresses::addressTiles) {
        const std::wstring valueName = wide(tile.key);
        const std::string where = name + ": " + addresses::tileName(tile);
        DWORD type = 0;
        DWORD size = 0;
        // Without a buffer this returns just the type and the size in bytes, so a wrong type is
        // turned away before any data is read.
        LONG read = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size);
        if (read == ERROR_FILE_NOT_FOUND)
            continue;
        if (read == ERROR_SUCCESS && type != REG_SZ) {
            reading.warnings.push_back(addresses::policyWarning(where, "the value must be a string (REG_SZ)"));
            continue;
        }
        // Rounds down, then adds one character: 10 bytes give 6 characters and 12 bytes of room,
        // and an odd 11 still fits. A value that outgrows the room before the second read ends as
        // a warning.
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        DWORD room = DWORD(data.size() * sizeof(wchar_t));
        if (read == ERROR_SUCCESS)
            read = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &room);
        if (read != ERROR_SUCCESS) {
            reading.warnings.push_back(addresses::policyWarning(where, failure(read)));
            continue;
        }
        // The second read set room to the bytes it stored, so 10 leaves 5 characters.
        data.resize(room / sizeof(wchar_t));
        // Registry strings may be stored with or without terminators; trimming makes both read
        // alike. An empty value is still passed on.
        while (!data.empty() && data.back() == L'\0')
            data.pop_back();
        reading.values.push_back({std::string(tile.key), utf8(data), where, "in the policy", name});
    }
    RegCloseKey(key);
    return reading;
}

} // namespace koriv::win32
