#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>

class QSocketNotifier;

namespace koriv {

// Runs a program that may never end, in a way that lets it go without killing
// it. The program runs as the grandchild of this process, under a go-between
// child that waits for it and exits with its status, so finished() reports the
// program's exit. release() kills only the go-between: the program runs on as
// a child of the system, and this process keeps no descriptor for it.
// Linux only (a pidfd watches the go-between).
class DetachableProcess : public QObject
{
    Q_OBJECT

public:
    explicit DetachableProcess(QObject *parent = nullptr);
    // Releases a program still running.
    ~DetachableProcess() override;

    // Starts `program`, found on PATH, with `arguments` and its standard
    // streams on /dev/null. False, with errorString(), when it cannot start.
    bool start(const QString &program, const QStringList &arguments);

    // Lets the program go; finished() follows with CrashExit.
    void release();

    bool isRunning() const { return m_pid > 0; }
    QString errorString() const { return m_error; }

signals:
    void finished(int exitCode, QProcess::ExitStatus status);

private:
    void reap();
    void stopWatching();

    qint64 m_pid = 0;  // the go-between's
    int m_pidfd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_error;
};

} // namespace koriv
