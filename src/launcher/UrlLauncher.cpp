/*
 * Chooses the launcher behind instance(): an installed one wins, otherwise the platform's own,
 * built on first use and kept until the program exits.
 */
#include "UrlLauncher.h"

#if defined(Q_OS_WIN)
#include "WindowsUrlLauncher.h"
#else
#include "XdgUrlLauncher.h"
#endif

namespace koriv {

namespace {

UrlLauncher *installed = nullptr;

UrlLauncher &platformLauncher()
{
#if defined(Q_OS_WIN)
    static WindowsUrlLauncher launcher;
#else
    static XdgUrlLauncher launcher;
#endif
    return launcher;
}

} // namespace

UrlLauncher &UrlLauncher::instance()
{
    return installed ? *installed : platformLauncher();
}

void installUrlLauncher(UrlLauncher *launcher)
{
    installed = launcher;
}

} // namespace koriv
