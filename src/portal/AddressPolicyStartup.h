#pragma once

#include "addresses/AddressPolicy.h"

#include <string>

namespace koriv {

// The organisation's policy where this system keeps it: the registry's
// HKLM\Software\Policies\KORIV\Vivevoz KORIV on Windows, the policy file
// (/etc/koriv-portal/policy.conf unless built with another KORIV_POLICY_FILE)
// elsewhere.
addresses::PolicyReading readSystemPolicy();

// Makes the valid values of `policy` the addresses tiles open, logging one
// warning for each value ignored. Called once at start-up.
void applyAddressPolicy(const addresses::PolicyReading &policy);

// One line per address tile, in grid order: "<key> = <address> (built in)"
// or "(policy: <source>)".
std::string addressReport(const std::vector<addresses::AddressInUse> &inUse);

// Whether the command line asks for the address report.
bool asksForAddressReport(int argc, char **argv);

// Writes the report of the addresses `policy` leaves in use to the standard
// output and its warnings to the standard error, even from the Windows GUI
// executable; returns the exit status. Needs no display.
int printAddresses(const addresses::PolicyReading &policy);

} // namespace koriv
