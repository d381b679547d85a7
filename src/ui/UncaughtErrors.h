#pragma once

#include <QFuture>

#include <exception>

namespace koriv {

// The last stop for errors nothing else handles: they are written to the
// diagnostic stream (category "koriv.uncaught"); nothing is shown and the
// application goes on.
void reportUncaught(std::exception_ptr error);

// Lets go of a pending result nobody waits for; if it ends with an error, the
// error is reported as uncaught. Called on the UI thread, for a result that
// ends there.
void dropResult(QFuture<void> result);

} // namespace koriv
