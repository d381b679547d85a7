#include "KorivPortal.h"
#include "portal/AddressPolicyStartup.h"

#include <optional>

#ifdef _WIN32
#include "win32/AppIdentity.h"
#endif

// The command line is read for --print-addresses alone, handled before
// anything needs a display.
int main(int argc, char **argv)
{
    if (koriv::asksForAddressReport(argc, argv))
        return koriv::printAddresses(koriv::readSystemPolicy());
    koriv::applyAddressPolicy(koriv::readSystemPolicy());
#ifdef _WIN32
    // Before the first window, so the taskbar groups and pins the portal under
    // its own identity.
    koriv::win32::applyAppUserModelId();
#endif
    // The portal owns the map engine, which its pages draw from: made once Qt
    // runs and let go after the window, before Qt ends.
    std::optional<koriv::KorivPortal> portal;
    return koriv::runApplication([&portal] { return portal.emplace().build(); }, [&portal] { portal.reset(); });
}
