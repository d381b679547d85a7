#pragma once

// The address file's format: one "key = address" line per address tile, "#"
// comment lines and blank lines allowed, CRLF line ends and a byte-order mark
// accepted. The build's file and the organisation's policy file share it.

#include <string>
#include <string_view>
#include <vector>

namespace koriv::addresses {

struct AddressLine
{
    int number = 0;
    std::string key;
    std::string value;
};

// A line that is not "key = value", a comment or blank.
struct MalformedLine
{
    int number = 0;
    std::string rule;
};

struct ParsedFile
{
    std::vector<AddressLine> lines;  // in file order, keys not yet checked
    std::vector<MalformedLine> malformed;
};

ParsedFile parseAddressFile(std::string_view content);

// Reads the whole regular file at `path` into `content`. Returns "" on
// success, otherwise why it could not; `missing` tells a file that is not
// there from one that cannot be read. Refuses anything but a regular file, so
// that a FIFO put at the path is never waited on.
std::string readRegularFile(const std::string &path, std::string &content, bool &missing);

} // namespace koriv::addresses
