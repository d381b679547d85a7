#pragma once

#include "UrlLauncher.h"
#include "win32/ShellWorkers.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace koriv {

// The URL launcher of Windows: asks the shell's associations whether a scheme
// has a handler and opens addresses with ShellExecuteExW. The shell can block
// for seconds, so both run on worker threads (win32::ShellWorkers); answers
// come back on the launcher's thread.
class WindowsUrlLauncher : public QObject, public UrlLauncher
{
    Q_OBJECT

public:
    // An operation that takes longer than `timeout` ends false.
    explicit WindowsUrlLauncher(std::chrono::milliseconds timeout = std::chrono::seconds(20),
                                QObject *parent = nullptr);
    ~WindowsUrlLauncher() override;

    QFuture<bool> canLaunch(const QString &address) override;
    QFuture<bool> launch(const QString &address, const LaunchOptions &options) override;

private:
    using Work = std::function<void(std::function<void(win32::ShellAnswer)>)>;

    QFuture<bool> runOnWorker(const QString &what, Work work);

    win32::ShellWorkers m_workers;
    std::chrono::milliseconds m_timeout;
};

} // namespace koriv
