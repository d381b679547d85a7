// A DLL that does nothing: copied under the names of DLLs that the portal
// or Windows might look for, into a folder the portal is started from, so
// that a load of any of them from that folder shows in the loader's trace.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
