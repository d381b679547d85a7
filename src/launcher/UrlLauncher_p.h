#pragma once

//  W A R N I N G
//  -------------
// Not part of the portal's interface: how tests put a launcher of their own
// in place of the system's. Product code does not include this file.

#include <QtGlobal>

namespace koriv {

class UrlLauncher;

// Installs `launcher` (not owned) as UrlLauncher::instance() in place of the
// platform's own; nullptr restores the platform's launcher.
Q_AUTOTEST_EXPORT void installUrlLauncher(UrlLauncher *launcher);

} // namespace koriv
