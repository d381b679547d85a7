#pragma once

#include <QString>

namespace koriv {

// Qt's X11 platform aborts when it cannot reach the X server, with a message
// that blames the installation. Called before QApplication is made: when Qt
// would use X11 (no other platform asked for through QT_QPA_PLATFORM, no
// Wayland session), tries a connection to the display that DISPLAY names.
// Returns the one-line message for the user when that fails, else an empty
// string.
QString unreachableDisplayMessage();

} // namespace koriv
