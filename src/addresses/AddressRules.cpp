/*
 * Judges addresses at two levels: checkAddress tests one value against its tile's scheme and form,
 * and checkHosts compares the host-only addresses of a set with one another. A single value is
 * tested for its characters first, then its scheme, path and host, so later steps can rely on
 * earlier ones. The first fault found is returned as a message, and an empty optional means that
 * none was found. checkHosts does not repeat the single checks, so its values should have passed
 * checkAddress beforehand. Nothing is stored between calls; keys, labels and schemes come from the
 * addressTiles table.
 */
#include "AddressRules.h"

#include <algorithm>
#include <vector>

namespace koriv::addresses {

namespace {

bool isAlnum(char c)
{
    // Plain ASCII ranges do not depend on the locale and, unlike std::isalnum, accept a negative
    // char.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    // Setting bit 0x20 turns A-F into a-f: 'C' becomes 'c', and 'c' - 'a' + 10 is 12. The result
    // means something only for characters that isHex accepts.
    return (c | 0x20) - 'a' + 10;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return out;
}

// `text` in UTF-8.
std::string utf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
        // unit after a high surrogate is taken as its low half, so the text must be well-formed
        // UTF-16.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // For é, U+00E9, the top bits give C0 | 3 = C3 and the low six give 80 | 29 = A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

bool isLabel(std::string_view label)
{
    return !label.empty() && isAlnum(label.front()) && isAlnum(label.back())
           && std::all_of(label.begin(), label.end(), [](char c) { return isAlnum(c) || c == '-'; });
}

bool isHostName(std::string_view host)
{
    for (;;) {
        const size_t dot = host.find('.');
        // On the last label dot is npos and substr takes all that is left. An empty label is
        // refused, so "a..b", a closing dot and an empty host all fail.
        if (!isLabel(host.substr(0, dot)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        host.remove_prefix(dot + 1);
    }
}

// Blanks, control characters and anything outside printable ASCII, naming
// what comes before the first one so that it can be found.
std::optional<std::string> checkCharacters(std::string_view value)
{
    // Bytes from 0x80 up are caught whether char is signed or not: they are either negative, below
    // '!', or above '~'.
    const auto found = std::find_if(value.begin(), value.end(), [](char c) { return c < '!' || c > '~'; });
    if (found == value.end())
        return std::nullopt;
    // Unsigned, so that a byte such as 0xC3 is not negative and mistaken for a control character
    // below.
    const auto c = static_cast<unsigned char>(*found);
    std::string kind = "a character outside printable ASCII";
    std::string advice = ": write host names in their xn-- form and percent-encode the rest in UTF-8";
    if (c == ' ' || c == '\t') {
        kind = "a blank";
        advice.clear();
    } else if (c < 32 || c == 127) {
        kind = "a control character";
        advice.clear();
    }
    const std::string_view before = value.substr(0, size_t(found - value.begin()));
    return "the address holds " + kind + " after " + quoted(before) + advice;
}

std::optional<std::string> checkHost(std::string_view host)
{
    if (!isHostName(host))
        return quoted(host) + " is not a host name: labels of letters, digits and inner hyphens, joined by dots";
    if (host.find('.') == std::string_view::npos)
        return "host " + quoted(host) + " names no domain: write it in full, such as " + std::string(host)
               + ".koriv.example";
    if (std::all_of(host.begin(), host.end(), [](char c) { return isDigit(c) || c == '.'; }))
        return quoted(host) + " is a numeric address: write the host's name";
    return std::nullopt;
}

// A page name's words: letters, digits and %XX escapes, joined by single hyphens.
bool isPageName(std::string_view name)
{
    // False at the start and after a hyphen. A hyphen is accepted only while it is true, so
    // "-ana", "ana--li", "ana-" and an empty name all fail.
    bool inWord = false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '-' && inWord) {
            inWord = false;
        } else if (isAlnum(name[i])) {
            inWord = true;
        } else if (name[i] == '%' && i + 2 < name.size() && isHex(name[i + 1]) && isHex(name[i + 2])) {
            inWord = true;
            i += 2;
        } else {
            return false;
        }
    }
    return inWord;
}

// Percent-escapes in a page name must spell whole UTF-8 characters outside
// ASCII: ASCII is written as itself, and a lone or cut-short byte is a typo.
std::optional<std::string> checkUtf8Escapes(std::string_view name)
{
    size_t i = 0;
    while ((i = name.find('%', i)) != std::string_view::npos) {
        const size_t start = i;
        // Counts the continuation bytes still due in the current character; -1 marks a byte that
        // cannot stand where it is.
        int awaited = 0;
        for (; i < name.size() && name[i] == '%'; i += 3) {
            // Both digits are there because isPageName has already accepted the name. In "%C3%A9",
            // 195 sets awaited to 1 and 169 brings it back to 0; "%C3a" leaves the run with 1
            // still due and is a fault. An ASCII escape such as %41 matches no range and gives -1.
            const int byte = hexValue(name[i + 1]) * 16 + hexValue(name[i + 2]);
            if (awaited > 0 && byte >= 128 && byte < 192)
                --awaited;
            else if (awaited == 0 && byte >= 194 && byte < 224)
                awaited = 1;
            else if (awaited == 0 && byte >= 224 && byte < 240)
                awaited = 2;
            else if (awaited == 0 && byte >= 240 && byte < 245)
                awaited = 3;
            else
                awaited = -1;
            if (awaited < 0)
                break;
        }
        if (awaited != 0) {
            // Starts again from the beginning of the run, since i may have stopped in the middle,
            // so that the message quotes the whole run.
            size_t end = start;
            while (end < name.size() && name[end] == '%')
                end += 3;
            return quoted(name.substr(start, end - start))
                   + " in the page name is not percent-encoded UTF-8 of a non-ASCII letter (é is %C3%A9)";
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkPeoplePath(std::string_view path)
{
    constexpr std::string_view prefix = "/people/";
    std::vector<std::string_view> parts;
    if (path.starts_with(prefix) && path.ends_with('/')) {
        // "/people/ana-li/42/" leaves "ana-li/42". For "/people/" alone the length wraps round to
        // the largest size_t, which substr cuts to an empty rest, and the path is refused below.
        std::string_view rest = path.substr(prefix.size(), path.size() - prefix.size() - 1);
        const size_t slash = rest.find('/');
        // Exactly one slash with text on both sides: a missing name, a missing number or a third
        // part leaves parts empty.
        if (slash != std::string_view::npos && slash > 0 && slash + 1 < rest.size()
            && rest.find('/', slash + 1) == std::string_view::npos)
            parts = {rest.substr(0, slash), rest.substr(slash + 1)};
    }
    if (parts.empty())
        return "the path " + quoted(path) + " must be /people/<page-name>/<page-number>/, with its closing slash";
    if (!isPageName(parts[0]))
        return "the page name " + quoted(parts[0]) + " must be words of letters and digits joined by single "
               "hyphens, non-ASCII letters percent-encoded in UTF-8";
    // Must follow isPageName, which guarantees two hex digits after each percent sign.
    if (auto fault = checkUtf8Escapes(parts[0]))
        return fault;
    if (!std::all_of(parts[1].begin(), parts[1].end(), isDigit))
        return "the page number " + quoted(parts[1]) + " must be digits only";
    return std::nullopt;
}

std::optional<std::string> checkPath(Form form, std::string_view path)
{
    switch (form) {
    case Form::Host:
        if (!path.empty())
            return "scheme and host name only, with no path, port, query or closing slash: remove " + quoted(path);
        return std::nullopt;
    case Form::Channel: {
        constexpr std::string_view prefix = "/channel/";
        // The min keeps substr from throwing when the path is shorter than the prefix.
        const std::string_view id = path.substr(std::min(path.size(), prefix.size()));
        if (!path.starts_with(prefix) || id.empty()
            || !std::all_of(id.begin(), id.end(), [](char c) { return isAlnum(c) || c == '_' || c == '-'; }))
            return "the path " + quoted(path) + " must be /channel/ and the channel's identifier (letters, "
                   "digits, - and _), with no closing slash";
        return std::nullopt;
    }
    case Form::People:
        return checkPeoplePath(path);
    }
    return std::nullopt;
}

// The address split after its scheme: host name, then everything after it.
std::pair<std::string_view, std::string_view> splitHost(const AddressTile &tile, std::string_view value)
{
    // The 3 is for "://", so a scheme of five letters skips eight characters; a shorter value
    // gives an empty host instead of an exception.
    const std::string_view rest = value.substr(std::min(value.size(), tile.scheme.size() + 3));
    // A port or user part ends the host too: "a.example:8080" splits into "a.example" and ":8080",
    // which checkAddress then refuses as a path.
    const size_t end = std::min(rest.find_first_of("/?#:@"), rest.size());
    return {rest.substr(0, end), rest.substr(end)};
}

} // namespace

const AddressTile *findTile(std::string_view key)
{
    const auto it = std::find_if(addressTiles.begin(), addressTiles.end(),
                                 [key](const AddressTile &tile) { return tile.key == key; });
    return it == addressTiles.end() ? nullptr : &*it;
}

std::string knownKeys()
{
    std::string keys;
    for (const AddressTile &tile : addressTiles)
        keys += (keys.empty() ? "" : ", ") + std::string(tile.key);
    return keys;
}

std::string labelOf(const AddressTile &tile)
{
    return utf8(tile.label);
}

std::string tileName(const AddressTile &tile)
{
    return std::string(tile.key) + " (tile " + quoted(labelOf(tile)) + ")";
}

std::optional<std::string> checkAddress(const AddressTile &tile, std::string_view value)
{
    if (value.empty())
        return "the address is empty";
    if (auto fault = checkCharacters(value))
        return fault;
    const std::string scheme = std::string(tile.scheme) + "://";
    if (!value.starts_with(scheme))
        return "the address must start with " + scheme + ", not " + quoted(value);
    const auto [host, path] = splitHost(tile, value);
    // Gives channel and people addresses a clearer message for a port, query or user part; for
    // host-only tiles checkPath refuses any remainder itself.
    if (tile.form != Form::Host && !path.empty() && std::string_view("?#:@").find(path.front()) != std::string_view::npos)
        return "the host must be followed by its path, not " + quoted(path);
    if (auto fault = checkPath(tile.form, path))
        return fault;
    return checkHost(host);
}

std::string hostOf(const AddressTile &tile, std::string_view value)
{
    return std::string(splitHost(tile, value).first);
}

std::optional<SetFault> checkHosts(std::span<const PlacedAddress> set)
{
    const auto placed = [set](std::string_view key) {
        return std::find_if(set.begin(), set.end(), [key](const PlacedAddress &a) { return a.key == key; });
    };
    const auto site = placed("site");
    // Without a site address there is no domain to compare with, and repeated hosts are not looked
    // for either.
    if (site == set.end())
        return std::nullopt;
    std::string domain = lower(hostOf(*findTile("site"), site->value));
    if (const size_t dot = domain.rfind('.'); dot != std::string::npos && dot > 0) {
        const size_t before = domain.rfind('.', dot - 1);
        if (before != std::string::npos)
            domain.erase(0, before + 1);
    }
    std::vector<std::pair<const PlacedAddress *, std::string>> seen;
    // Goes in table order, so a repeated host is blamed on the later tile and clashesWith names
    // the earlier one. The first fault ends the search; applyPolicy calls again after each
    // removal.
    for (const AddressTile &tile : addressTiles) {
        const auto address = placed(tile.key);
        if (tile.form != Form::Host || address == set.end())
            continue;
        const std::string host = hostOf(tile, address->value);
        // Host names ignore case, so the comparisons use the lowered form while messages quote the
        // host as written.
        const std::string lowered = lower(host);
        for (const auto &[other, otherHost] : seen) {
            if (lowered == otherHost)
                return SetFault{tile.key, other->key, "host " + quoted(host) + " is already used by " + std::string(other->key)
                                              + " " + other->origin + ": each host-only tile needs a host of its own"};
        }
        // The added dot makes the match end on a label: "shop.koriv.example" is inside
        // "koriv.example", "mykoriv.example" is not. The bare domain is accepted as well.
        if (lowered != domain && !lowered.ends_with("." + domain))
            return SetFault{tile.key, "site", "host " + quoted(host) + " is outside " + domain + ", the domain of site "
                                          + site->origin + ": the host-only addresses must all share their last two labels"};
        seen.emplace_back(&*address, lowered);
    }
    return std::nullopt;
}

} // namespace koriv::addresses
