#pragma once

//  W A R N I N G
//  -------------
// Not part of the portal's interface: what the tests observe of
// UncaughtErrors.h. Product code does not include this file.

#include <QtGlobal>

namespace koriv {

// How many results given to dropResult have not ended yet (finished, failed or
// cancelled). Tells whether anything is still pending, e.g. after a burst of clicks.
Q_AUTOTEST_EXPORT int pendingDroppedResults();

} // namespace koriv
