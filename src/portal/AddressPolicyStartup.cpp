/*
 * Reads the address policy from the platform's store, combines it with the built-in addresses and
 * either puts the result to use or prints it. Both paths make the same applyPolicy() call, so the
 * report shows what a start with that policy would use, but only applyAddressPolicy() calls
 * useAddresses().
 */
#include "AddressPolicyStartup.h"

#include "PortalLog.h"
#include "TileAddresses.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include "win32/ConsoleOutput.h"
#include "win32/PolicyRegistry.h"
#endif

namespace koriv {

namespace {

void write(const std::string &text, bool toError)
{
#ifdef _WIN32
    win32::writeConsole(text, toError);
#else
    std::fputs(text.c_str(), toError ? stderr : stdout);
#endif
}

} // namespace

addresses::PolicyReading readSystemPolicy()
{
#ifdef _WIN32
    return win32::readPolicyRegistry();
#else
    return addresses::readPolicyFile(KORIV_POLICY_FILE);
#endif
}

void applyAddressPolicy(const addresses::PolicyReading &policy)
{
    const addresses::AddressesInUse inUse = addresses::applyPolicy(builtInAddresses(), policy);
    for (const std::string &warning : inUse.warnings)
        qCWarning(lcPortal, "%s", warning.c_str());
    useAddresses(inUse.addresses);
}

std::string addressReport(const std::vector<addresses::AddressInUse> &inUse)
{
    std::string report;
    for (const addresses::AddressInUse &address : inUse) {
        report += address.key + " = " + address.value;
        report += address.source.empty() ? " (built in)\n" : " (policy: " + address.source + ")\n";
    }
    return report;
}

bool asksForAddressReport(int argc, char **argv)
{
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--print-addresses") == 0)
            return true;
    }
    return false;
}

int printAddresses(const addresses::PolicyReading &policy)
{
    const addresses::AddressesInUse inUse = addresses::applyPolicy(builtInAddresses(), policy);
    for (const std::string &warning : inUse.warnings)
        write("warning: " + warning + "\n", true);
    write(addressReport(inUse.addresses), false);
    // Ignored policy values only produce warnings; the status stays 0.
    return 0;
}

} // namespace koriv
