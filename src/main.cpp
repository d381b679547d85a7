#include "KorivPortal.h"

#ifdef _WIN32
#include "win32/AppIdentity.h"
#endif

// The parameters are never read; they are declared because Qt's Windows
// entry point calls qMain(int, char **) and the link needs that signature.
int main(int, char **)
{
#ifdef _WIN32
    // Before the first window, so the taskbar groups and pins the portal under
    // its own identity.
    koriv::win32::applyAppUserModelId();
#endif
    const koriv::KorivPortal portal;
    return koriv::runApplication([&portal] { return portal.build(); });
}
