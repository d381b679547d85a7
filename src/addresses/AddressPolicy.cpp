/*
 * Turns an organisation's policy into the addresses to use: the file's text is sorted into values
 * and warnings, then applyPolicy lays the values over the built-in addresses. Reading settles
 * unknown and repeated keys; the address rules wait until applyPolicy, which tests each value
 * alone and then the set as a whole. A faulty line or value adds a warning and the rest goes on.
 */
#include "AddressPolicy.h"

#include "AddressFile.h"

#include <algorithm>

namespace koriv::addresses {

namespace {

std::string warning(const std::string &where, const std::string &rule)
{
    return policyWarning(where, rule);
}

} // namespace

std::string policyWarning(const std::string &where, const std::string &rule)
{
    return where + ": " + rule + " (ignored: the built-in address stays)";
}

PolicyReading readPolicyContent(const std::string &path, std::string_view content)
{
    const ParsedFile parsed = parseAddressFile(content);
    PolicyReading reading;
    for (const MalformedLine &line : parsed.malformed)
        reading.warnings.push_back(warning(path + ":" + std::to_string(line.number), line.rule));
    for (const AddressLine &line : parsed.lines) {
        const std::string at = path + ":" + std::to_string(line.number);
        const AddressTile *tile = findTile(line.key);
        if (!tile) {
            reading.warnings.push_back(
                warning(at, "unknown key \"" + line.key + "\": the keys are " + knownKeys()));
            continue;
        }
        // The first line for a key wins, even if its value later breaks a rule: the second is
        // dropped here and does not serve as a fallback.
        const auto first = std::find_if(reading.values.begin(), reading.values.end(),
                                        [&line](const PolicyValue &v) { return v.key == line.key; });
        const std::string where = at + ": " + tileName(*tile);
        if (first != reading.values.end()) {
            reading.warnings.push_back(warning(where, "set a second time: it was first set " + first->origin));
            continue;
        }
        const std::string origin = "on line " + std::to_string(line.number);
        reading.values.push_back({line.key, line.value, where, origin, at});
    }
    return reading;
}

PolicyReading readPolicyFile(const std::string &path)
{
    std::string content;
    bool missing = false;
    if (const std::string error = readRegularFile(path, content, missing); !error.empty()) {
        if (missing)
            return {};
        return {{}, {path + ": cannot be read (" + error + "): the built-in addresses stay"}};
    }
    return readPolicyContent(path, content);
}

namespace {

using Accepted = std::vector<const PolicyValue *>;

// Returns an iterator, not the value, so that applyPolicy can erase what it finds; end() means the
// policy has no accepted value for the key.
Accepted::iterator given(Accepted &accepted, std::string_view key)
{
    return std::find_if(accepted.begin(), accepted.end(), [key](const PolicyValue *v) { return v->key == key; });
}

// The whole set: the accepted policy values over the built-in addresses.
std::vector<PlacedAddress> placedSet(const std::vector<AddressInUse> &builtIn, Accepted &accepted)
{
    std::vector<PlacedAddress> set;
    for (const AddressInUse &address : builtIn) {
        // Each key in builtIn must belong to a tile, because findTile's result is used without a
        // null test.
        const std::string_view key = findTile(address.key)->key;
        const auto value = given(accepted, key);
        if (value == accepted.end())
            set.push_back({key, address.value, "as built in"});
        else
            set.push_back({key, (*value)->value, (*value)->origin});
    }
    return set;
}

} // namespace

AddressesInUse applyPolicy(const std::vector<AddressInUse> &builtIn, const PolicyReading &policy)
{
    AddressesInUse result{builtIn, policy.warnings};
    // Holds pointers into policy.values, which must stay unchanged until the result is filled in.
    Accepted accepted;
    for (const PolicyValue &value : policy.values) {
        const AddressTile *tile = findTile(value.key);
        if (!tile)
            continue;
        if (auto rule = checkAddress(*tile, value.value))
            result.warnings.push_back(warning(value.where, *rule));
        else
            accepted.push_back(&value);
    }
    // The rules across addresses: while the set breaks one, the policy value
    // that brought the fault in goes: the one at fault if the policy gave it,
    // else the one it clashes with (the host it repeats, or site's domain).
    // The built-in set alone passed them at build time, so this ends.
    while (const std::optional<SetFault> fault = checkHosts(placedSet(builtIn, accepted))) {
        auto culprit = given(accepted, fault->key);
        std::string rule = fault->rule;
        if (culprit == accepted.end()) {
            culprit = given(accepted, fault->clashesWith);
            rule = "the built-in " + tileName(*findTile(fault->key)) + " would break a rule: " + rule;
        }
        // Neither address came from the policy, so no removal could mend the set, and erase must
        // not be given end().
        if (culprit == accepted.end())
            break;
        result.warnings.push_back(warning((*culprit)->where, rule));
        accepted.erase(culprit);
    }
    // Overwrites in place, which keeps the grid order and leaves tiles without an accepted value
    // as built in.
    for (AddressInUse &address : result.addresses) {
        if (const auto value = given(accepted, address.key); value != accepted.end())
            address = {(*value)->key, (*value)->value, (*value)->source};
    }
    return result;
}

} // namespace koriv::addresses
