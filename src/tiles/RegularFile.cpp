#include "RegularFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace koriv {

namespace {

QString notRegular(const QString &path)
{
    return QStringLiteral("%1 is not a regular file").arg(path);
}

} // namespace

#ifdef Q_OS_UNIX

// Opened without blocking, then checked with fstat on the descriptor itself,
// so that nothing swapped in between the check and the open gets through.
bool openRegularFile(QFile &file, const QString &path, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("%1 cannot be opened: %2").arg(path, qt_error_string(errno));
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *error = notRegular(path);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = QStringLiteral("%1 cannot be opened: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

#else

// Elsewhere (Windows) a path names a pipe or a device only in a namespace of
// its own (\\.\pipe\, \\.\), which QFileInfo tells apart from a file.
bool openRegularFile(QFile &file, const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = notRegular(path);
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be opened: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

#endif

} // namespace koriv
