#pragma once

#include "LaunchOptions.h"

#include <QFuture>
#include <QString>

namespace koriv {

// The system's URL launcher: asks whether an address can be opened and opens it.
// Both operations return at once; their futures finish later on the UI thread
// (the thread that owns the launcher), so continuations attached with
// QtFuture::Launch::Sync run there. A launcher failure finishes the future
// with a LauncherError instead of a value.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    // True when the system has a handler for the address; false when it has
    // none or gives no answer in time.
    virtual QFuture<bool> canLaunch(const QString &address) = 0;

    // True when the system opened the address; false when it did not or gave
    // no answer in time.
    virtual QFuture<bool> launch(const QString &address, const LaunchOptions &options) = 0;

    // The launcher the application uses: the platform's own unless another
    // one is installed.
    static UrlLauncher &instance();
};

// Installs `launcher` (not owned) as UrlLauncher::instance() in place of the
// platform's own, until it is replaced; nullptr restores the platform's. The
// seam through which a scripted launcher stands in for the system's, so that
// nothing opens a browser or waits on the system.
void installUrlLauncher(UrlLauncher *launcher);

} // namespace koriv
