#pragma once

// What the templates say to an administrator, in one language: the texts
// that every policy shares, and the form of each kind of address. In the
// texts, {tile} is the tile's quoted label, {key} its key, {scheme} its
// scheme, {site} the quoted label of the tile whose host gives the domain,
// and {example} the address built in.

#include "addresses/AddressRules.h"

#include <array>
#include <span>
#include <string_view>

namespace koriv::policygen {

struct Wording
{
    std::string_view language;     // the ADML's folder: "en-US"
    std::string_view description;
    std::string_view supportedOn;
    std::string_view openQuote;    // around a label
    std::string_view closeQuote;
    std::string_view policyName;
    std::string_view replaces;     // the explanation's first paragraph
    std::array<std::string_view, 3> forms;  // by addresses::Form
    std::string_view whenRead;     // what happens to the value
    std::string_view report;       // how to see the addresses in use
    std::string_view boxLabel;
};

// The languages the templates come in.
std::span<const Wording> languages();

} // namespace koriv::policygen
