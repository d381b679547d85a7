#pragma once

#include <cstdint>
#include <string>

// When a window's first frame counts as its final one, judged from the pixels
// read back from the X server.
enum class Readiness {
    Painted,  // anything drawn: more than one colour in the window
    Logos,    // the portal's home grid with every tile's logo drawn
};

// Parses "painted" or "logos"; false for anything else.
bool parseReadiness(const std::string &text, Readiness *readiness);

// A window's pixels as 32-bit 0x00RRGGBB words, `stride` words a row.
struct Frame
{
    int width = 0;
    int height = 0;
    int stride = 0;
    const std::uint32_t *pixels = nullptr;
};

// Whether `frame` is the window's final start-up frame for `readiness`; when
// it is not, `why` says what is missing.
bool frameIsReady(Readiness readiness, const Frame &frame, std::string *why);
