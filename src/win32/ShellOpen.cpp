#include "ShellOpen.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdio>

namespace koriv::win32 {

namespace {

// COM, initialised the way the shell asks, for the span of one operation.
class ComScope
{
public:
    ComScope()
        : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ~ComScope()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;

    bool ok() const { return SUCCEEDED(m_result); }
    std::string failure() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "Cannot initialise COM: HRESULT 0x%08lx",
                      static_cast<unsigned long>(m_result));
        return text;
    }

private:
    HRESULT m_result;
};

} // namespace

ShellAnswer schemeHasHandler(const std::wstring &scheme)
{
    if (scheme.empty())
        return {};
    const ComScope com;
    if (!com.ok())
        return {false, com.failure()};
    DWORD size = 0;
    const HRESULT result = AssocQueryStringW(ASSOCF_IS_PROTOCOL, ASSOCSTR_COMMAND, scheme.c_str(),
                                             L"open", nullptr, &size);
    return {(result == S_OK || result == S_FALSE) && size > 0, {}};
}

ShellAnswer openWithScheme(const std::wstring &address, const std::wstring &scheme)
{
    // Without a scheme there is no class to open the address with, and it
    // must never be run as a program path.
    if (scheme.empty())
        return {};
    const ComScope com;
    if (!com.ok())
        return {false, com.failure()};
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_CLASSNAME;
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.lpClass = scheme.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return {true, {}};
    // Some shells report the reason only in hInstApp, as a value up to 32.
    const DWORD error = GetLastError();
    const auto instApp = reinterpret_cast<ULONG_PTR>(info.hInstApp);
    return {false, {}, error != 0 ? error : instApp <= 32 ? static_cast<unsigned long>(instApp) : 0};
}

} // namespace koriv::win32
