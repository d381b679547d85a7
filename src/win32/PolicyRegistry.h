#pragma once

#include "addresses/AddressPolicy.h"

namespace koriv::win32 {

// The organisation's policy from the machine's registry: one REG_SZ value
// per address key under HKLM\Software\Policies\KORIV\Vivevoz KORIV. A value
// of another type is ignored with a warning. HKCU is never read: a user must
// not redirect the organisation's tiles.
addresses::PolicyReading readPolicyRegistry();

} // namespace koriv::win32
