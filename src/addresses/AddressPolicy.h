#pragma once

// The organisation's policy over the addresses built in: a value that follows
// the rules replaces the built-in address of its key; any other is ignored
// with one warning naming the key, the source and the rule, and the built-in
// address stays.

#include "AddressRules.h"

#include <string>
#include <vector>

namespace koriv::addresses {

// Where the portal looks for the policy.
inline constexpr std::string_view policyRegistryKey = "Software\\Policies\\KORIV\\Vivevoz KORIV";
inline constexpr std::string_view policyRegistryName = "HKLM\\Software\\Policies\\KORIV\\Vivevoz KORIV";

// One value the policy gives.
struct PolicyValue
{
    std::string key;
    std::string value;
    std::string where;   // how a warning names it: "<source>: <key> (tile ...)"
    std::string origin;  // how another address's fault refers to it: "on line 3"
    std::string source;  // how a report names where it came from
};

// What a source of policy gave: its values, and warnings about what it could
// not read (those name the source already).
struct PolicyReading
{
    std::vector<PolicyValue> values;
    std::vector<std::string> warnings;
};

struct AddressInUse
{
    std::string key;
    std::string value;
    std::string source;  // empty for the built-in address
};

struct AddressesInUse
{
    std::vector<AddressInUse> addresses;  // one per address tile, in grid order
    std::vector<std::string> warnings;
};

// A warning about a policy value at `where` that breaks `rule`.
std::string policyWarning(const std::string &where, const std::string &rule);

// The policy file's values: each line in the address file's format, keyed
// and checked like the build's file, except that a line at fault is ignored
// with a warning. No file is no policy.
PolicyReading readPolicyFile(const std::string &path);

// The values of a file's content, named after `path`.
PolicyReading readPolicyContent(const std::string &path, std::string_view content);

// The addresses in use: `builtIn` (one per tile, in grid order, as built in)
// overridden by the valid values of `policy`.
AddressesInUse applyPolicy(const std::vector<AddressInUse> &builtIn, const PolicyReading &policy);

} // namespace koriv::addresses
