#pragma once

// The small text operations the templates are written with.

#include <string>
#include <string_view>

namespace koriv::policygen {

// `text` with every `field` ("{key}") replaced by `value`.
std::string replaced(std::string text, std::string_view field, std::string_view value);

// `text` as XML character data or an attribute value: & < > " escaped.
std::string xmlEscaped(std::string_view text);

} // namespace koriv::policygen
