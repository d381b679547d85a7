/*
 * Sets the taskbar identity through the shell and reports its HRESULT as a bool.
 */
#include "AppIdentity.h"

#include <windows.h>
#include <shobjidl.h>

namespace koriv::win32 {

bool applyAppUserModelId()
{
    return SUCCEEDED(SetCurrentProcessExplicitAppUserModelID(appUserModelId));
}

} // namespace koriv::win32
