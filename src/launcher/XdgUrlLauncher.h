#pragma once

#include "UrlLauncher.h"

#include <QObject>

#include <chrono>

namespace koriv {

// The URL launcher of Linux and other freedesktop systems: asks xdg-mime for
// a scheme's default handler and opens addresses with xdg-open. Each call runs
// its own helper process; answers come back on the launcher's thread.
//
// A helper is held only until its time limit: a query still running then is
// killed, an xdg-open still running is let go and runs on as a child of the
// system. At most maxRunningHelpers are held at once; a call beyond that ends
// with a LauncherError.
class XdgUrlLauncher : public QObject, public UrlLauncher
{
    Q_OBJECT

public:
    // `queryTimeout` bounds canLaunch, `openTimeout` bounds launch; an
    // operation that takes longer ends false.
    explicit XdgUrlLauncher(std::chrono::milliseconds queryTimeout = std::chrono::seconds(5),
                            std::chrono::milliseconds openTimeout = std::chrono::seconds(20),
                            QObject *parent = nullptr);

    QFuture<bool> canLaunch(const QString &address) override;
    QFuture<bool> launch(const QString &address, const LaunchOptions &options) override;

    static constexpr int maxRunningHelpers = 16;

private:
    std::chrono::milliseconds m_queryTimeout;
    std::chrono::milliseconds m_openTimeout;
};

} // namespace koriv
