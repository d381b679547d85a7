#include "ChildProcesses.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace koriv {

namespace {

// The parent's pid in /proc/<pid>/stat: the fourth field, after the command
// in parentheses (which may itself hold spaces and parentheses).
long parentOf(const QString &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;  // ended meanwhile
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() : -1;
}

} // namespace

int childProcesses()
{
    const long self = long(::getpid());
    int children = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        entry.toLong(&isPid);
        if (isPid && parentOf(entry) == self)
            ++children;
    }
    return children;
}

} // namespace koriv
