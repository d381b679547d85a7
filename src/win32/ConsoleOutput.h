#pragma once

#include <string_view>

namespace koriv::win32 {

// Writes `text` to the program's standard output (or error), as inherited:
// a file or pipe it was redirected to. A GUI program started from a console
// without redirection has none: it writes to that console instead.
void writeConsole(std::string_view text, bool toError);

} // namespace koriv::win32
