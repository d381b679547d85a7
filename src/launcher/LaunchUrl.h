#pragma once

#include <QFuture>
#include <QString>

namespace koriv {

// Opens `address` with the system's default handler through
// UrlLauncher::instance(): asks whether it can be opened and, only on a yes,
// opens it. Returns at once; the future finishes on the UI thread with no
// value once the open request has answered (whatever it answered), or with a
// LauncherError: "Could not launch <address>" when the launcher says no, or
// the launcher's own error, unchanged. The address is passed on exactly as
// given.
QFuture<void> _launchURL(const QString &address);

} // namespace koriv
