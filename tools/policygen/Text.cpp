/*
 * Fills placeholders and escapes XML, each in a single pass over the text.
 */
#include "Text.h"

namespace koriv::policygen {

std::string replaced(std::string text, std::string_view field, std::string_view value)
{
    // The search resumes after the inserted value, so a value that contains the field is not
    // expanded again. The field must not be empty.
    for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
    return text;
}

std::string xmlEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace koriv::policygen
