#include "KorivPortal.h"

#ifdef _WIN32
#include "win32/AppIdentity.h"
#endif

int main()
{
#ifdef _WIN32
    // Before the first window, so the taskbar groups and pins the portal under
    // its own identity.
    koriv::win32::applyAppUserModelId();
#endif
    const koriv::KorivPortal portal;
    return koriv::runApplication([&portal] { return portal.build(); });
}
