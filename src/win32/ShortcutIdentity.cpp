/*
 * Reads and writes one property of a shortcut file through the shell's COM objects. loadShortcut()
 * creates the link object and loads the file into it; both public functions then ask that same
 * object for its property store. A write has three stages: set in the store, committed to the
 * link, saved to disk.
 */
#include "ShortcutIdentity.h"

#include <windows.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shobjidl.h>

namespace koriv::win32 {

namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
struct ComPtr
{
    T *p = nullptr;
    ~ComPtr() { if (p) p->Release(); }
    T *operator->() const { return p; }
    // For calls that hand back an interface through a void pointer. p must still be null: an
    // earlier pointer would be overwritten without its Release.
    void **out() { return reinterpret_cast<void **>(&p); }
};

bool loadShortcut(const std::wstring &path, DWORD mode, ComPtr<IShellLinkW> &link, ComPtr<IPersistFile> &file)
{
    return SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out()))
        && SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.out()))
        && SUCCEEDED(file->Load(path.c_str(), mode));
}

} // namespace

bool setShortcutAppUserModelId(const std::wstring &path, const std::wstring &id)
{
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    ComPtr<IPropertyStore> store;
    if (!loadShortcut(path, STGM_READWRITE, link, file)
        || FAILED(link->QueryInterface(IID_IPropertyStore, store.out())))
        return false;
    PROPVARIANT value;
    if (FAILED(InitPropVariantFromString(id.c_str(), &value)))
        return false;
    const bool stored = SUCCEEDED(store->SetValue(PKEY_AppUserModel_ID, value)) && SUCCEEDED(store->Commit());
    PropVariantClear(&value);
    // Commit() changes the loaded link object; Save() is what writes the .lnk file.
    return stored && SUCCEEDED(file->Save(path.c_str(), TRUE));
}

std::optional<std::wstring> shortcutAppUserModelId(const std::wstring &path)
{
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    ComPtr<IPropertyStore> store;
    if (!loadShortcut(path, STGM_READ, link, file)
        || FAILED(link->QueryInterface(IID_IPropertyStore, store.out())))
        return std::nullopt;
    PROPVARIANT value;
    PropVariantInit(&value);
    std::optional<std::wstring> id;
    // For a property that is not there GetValue() succeeds with VT_EMPTY, hence the type test.
    if (SUCCEEDED(store->GetValue(PKEY_AppUserModel_ID, &value)) && value.vt == VT_LPWSTR)
        id = value.pwszVal;
    PropVariantClear(&value);
    return id;
}

} // namespace koriv::win32
