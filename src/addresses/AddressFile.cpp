/*
 * Loads an address file and splits it into lines, in two independent steps: readRegularFile
 * touches the disk, parseAddressFile works on text in memory. A bad line does not stop the
 * parsing; it is kept aside with its number while the rest is read.
 */
#include "AddressFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace koriv::addresses {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmedEnd(std::string_view line)
{
    while (!line.empty() && (isBlank(line.back()) || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::string_view trimmedStart(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

} // namespace

ParsedFile parseAddressFile(std::string_view content)
{
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);
    ParsedFile parsed;
    int number = 0;
    for (bool more = true; more;) {
        // Without a final newline, end is npos: substr takes the rest and the loop ends after it.
        const size_t end = content.find('\n');
        more = end != std::string_view::npos;
        const std::string_view line = trimmedEnd(content.substr(0, end));
        content.remove_prefix(more ? end + 1 : content.size());
        ++number;
        const std::string_view text = trimmedStart(line);
        if (text.empty() || text.front() == '#')
            continue;
        const size_t keyEnd = std::min(text.find_first_of(" \t="), text.size());
        const std::string_view afterKey = trimmedStart(text.substr(keyEnd));
        // Refuses "= x", which has no key, and "my key = x", where "key" follows the first word
        // instead of "=". "site =" passes with an empty value, which checkAddress refuses later.
        if (keyEnd == 0 || !afterKey.starts_with('=')) {
            parsed.malformed.push_back(
                {number, "expected \"key = address\" or a # comment, not \"" + std::string(line) + "\""});
            continue;
        }
        parsed.lines.push_back({number, std::string(text.substr(0, keyEnd)),
                                std::string(trimmedStart(afterKey.substr(1)))});
    }
    return parsed;
}

std::string readRegularFile(const std::string &path, std::string &content, bool &missing)
{
    missing = false;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        missing = errno == ENOENT;
        return std::strerror(errno);
    }
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::strerror(errno);
    content.clear();
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    // fread returns 0 at the end of the file and on an error alike, so ferror tells them apart
    // while the file is still open.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? "read error" : "";
}

} // namespace koriv::addresses
