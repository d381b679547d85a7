#pragma once

//  W A R N I N G
//  -------------
// Not part of the portal's interface: what the tests observe of
// XdgUrlLauncher. Product code does not include this file.

#include <QtGlobal>

namespace koriv {

// Helper processes (of every XdgUrlLauncher) held by this process: started,
// and neither ended nor let go yet.
Q_AUTOTEST_EXPORT int runningXdgHelpers();

} // namespace koriv
