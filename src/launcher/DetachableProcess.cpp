#include "DetachableProcess.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace koriv {

namespace {

// Closes every descriptor from `first` up, in a forked child.
// pidfd_open() through the system call itself: the wrapper's declaration in
// glibc 2.36's <sys/pidfd.h> lacks C linkage until a later security update,
// so C++ code calling it fails to link on Debian 12 as released.
int openPidfd(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

void closeFrom(int first)
{
    if (::close_range(unsigned(first), ~0u, 0) == 0)
        return;
    rlimit limit{};
    const int last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                     ? int(limit.rlim_cur) : 65536;
    for (int fd = first; fd < last; ++fd)
        ::close(fd);
}

// The go-between, in the forked child: holds none of the parent's
// descriptors, starts the program with its streams on /dev/null, waits for it
// and exits with its status. Only async-signal-safe calls from here on.
[[noreturn]] void runGoBetween(const char *path, char *const argv[])
{
    closeFrom(3);
    const int devNull = ::open("/dev/null", O_RDWR);
    const pid_t program = ::fork();
    if (program == 0) {
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        ::close(devNull);
        ::execv(path, argv);
        ::_exit(127);
    }
    if (program < 0)
        ::_exit(127);
    ::close(devNull);
    int status = 0;
    while (::waitpid(program, &status, 0) < 0) {
        if (errno != EINTR)
            ::_exit(127);
    }
    if (WIFEXITED(status))
        ::_exit(WEXITSTATUS(status));
    ::kill(::getpid(), SIGKILL);  // the program crashed: so does the go-between
    ::_exit(127);
}

} // namespace

DetachableProcess::DetachableProcess(QObject *parent)
    : QObject(parent)
{
}

DetachableProcess::~DetachableProcess()
{
    if (!isRunning())
        return;
    ::kill(pid_t(m_pid), SIGKILL);
    ::waitpid(pid_t(m_pid), nullptr, 0);  // a killed go-between ends at once
    stopWatching();
}

bool DetachableProcess::start(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        m_error = QStringLiteral("%1 is not on PATH").arg(program);
        return false;
    }
    // Everything the child needs is prepared here: it may not allocate.
    const QByteArray pathBytes = QFile::encodeName(path);
    std::vector<QByteArray> strings{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        strings.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &string : strings)
        argv.push_back(string.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0)
        runGoBetween(pathBytes.constData(), argv.data());
    if (pid < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_pid = pid;
    m_pidfd = openPidfd(pid);
    if (m_pidfd < 0) {
        m_error = QStringLiteral("cannot watch process %1: %2").arg(pid).arg(QString::fromLocal8Bit(std::strerror(errno)));
        release();
        ::waitpid(pid, nullptr, 0);
        m_pid = 0;
        return false;
    }
    // The pidfd becomes readable when the go-between ends.
    m_notifier = new QSocketNotifier(qintptr(m_pidfd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DetachableProcess::reap);
    return true;
}

void DetachableProcess::release()
{
    if (isRunning())
        ::kill(pid_t(m_pid), SIGKILL);
}

void DetachableProcess::reap()
{
    int status = 0;
    const pid_t ended = ::waitpid(pid_t(m_pid), &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return;
    m_pid = 0;
    stopWatching();
    if (ended > 0 && WIFEXITED(status))
        emit finished(WEXITSTATUS(status), QProcess::NormalExit);
    else
        emit finished(-1, QProcess::CrashExit);
}

void DetachableProcess::stopWatching()
{
    if (m_notifier) {
        // Disabled before its descriptor closes; deleted later, as this may run from its signal.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_pidfd >= 0)
        ::close(m_pidfd);
    m_pidfd = -1;
}

} // namespace koriv
