#pragma once

#include <QFile>
#include <QString>

namespace koriv {

// Opens `path` into `file` for reading when it is a regular file, and
// refuses anything else (a FIFO, a device, a directory) without waiting on
// it: opening a FIFO that has no writer would block until one comes. False,
// with what happened in `error`, when it is refused or cannot be opened.
bool openRegularFile(QFile &file, const QString &path, QString *error);

} // namespace koriv
