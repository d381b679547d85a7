/*
 * Stands in for the desktop's web browser: a shell script in a private directory, registered as
 * the http and https handler through environment variables that child processes inherit. The
 * script and this class talk only through files there: the script appends its arguments to one,
 * waits while another exists, and takes its exit code from a third. Installing comes first, since
 * the other methods work on the files and directories it creates; it ends with a reset, which also
 * serves to start afresh between runs.
 */
#include "FakeBrowser.h"

#include <QDir>
#include <QFile>

namespace koriv {

bool FakeBrowser::install()
{
    // xdg-open splits Exec= on blanks.
    if (!m_dir.isValid() || m_dir.path().contains(u' '))
        return false;
    const QDir root(m_dir.path());
    if (!root.mkpath(QStringLiteral("config")) || !root.mkpath(QStringLiteral("data/applications"))
        || !root.mkpath(QStringLiteral("home")))
        return false;

    const QByteArray dir = m_dir.path().toUtf8();
    // Each argument ends in a NUL, so blanks and line breaks inside it survive. The exit code is
    // read only after the hold is lifted, so it can still be changed while the script waits.
    const bool written =
        writeFile(path(QStringLiteral("browser.sh")),
                  "#!/bin/sh\n"
                  "dir='" + dir + "'\n"
                  "printf '%s\\0' \"$@\" >> \"$dir/received\"\n"
                  "while [ -e \"$dir/hold\" ]; do sleep 0.05; done\n"
                  "if kill -0 \"$PPID\" 2>/dev/null; then echo opener-alive; else echo opener-gone; fi"
                  " > \"$dir/ended\"\n"
                  "exit \"$(cat \"$dir/exit-code\")\"\n",
                  true)
        && writeFile(path(QStringLiteral("data/applications/test-browser.desktop")),
                     "[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Test Browser\n"
                     "Exec=" + dir + "/browser.sh %u\n"
                     "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    if (!written)
        return false;

    // Set only once all files are written, so a failed install leaves the environment as it was.
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir + "/config");
    qputenv("XDG_CONFIG_DIRS", dir + "/config");
    qputenv("XDG_DATA_HOME", dir + "/data");
    qputenv("XDG_DATA_DIRS", dir + "/data");
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    qputenv("DISPLAY", ":97");  // read by xdg-open, never connected to
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("BROWSER");
    reset();
    return true;
}

void FakeBrowser::reset()
{
    // The script appends to this file, so arguments from earlier runs would otherwise stay in
    // front.
    QFile::remove(path(QStringLiteral("received")));
    QFile::remove(path(QStringLiteral("ended")));
    setHeld(false);
    setExitCode(0);
    setRegistered(true);
}

void FakeBrowser::setExitCode(int code)
{
    writeFile(path(QStringLiteral("exit-code")), QByteArray::number(code));
}

void FakeBrowser::setRegistered(bool registered)
{
    QByteArray list = "[Default Applications]\n";
    if (registered)
        list += "x-scheme-handler/http=test-browser.desktop\n"
                "x-scheme-handler/https=test-browser.desktop\n";
    writeFile(path(QStringLiteral("config/mimeapps.list")), list);
    // Without a default, xdg-mime would still find the browser through its MimeType= line.
    const QString desktop = path(QStringLiteral("data/applications/test-browser.desktop"));
    QByteArray entry = readFile(desktop);
    const QByteArray mimeLine = "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    // Removing the line before adding it back keeps it from piling up over repeated calls.
    entry.replace(mimeLine, "");
    if (registered)
        entry += mimeLine;
    writeFile(desktop, entry);
}

void FakeBrowser::setHeld(bool held)
{
    if (held)
        writeFile(path(QStringLiteral("hold")), "");
    else
        QFile::remove(path(QStringLiteral("hold")));
}

QStringList FakeBrowser::receivedArguments() const
{
    QStringList arguments;
    // "a\0b\0" splits into "a", "b" and an empty piece; a missing file gives just the empty piece,
    // hence an empty list.
    for (const QByteArray &argument : readFile(path(QStringLiteral("received"))).split('\0'))
        arguments.append(QString::fromUtf8(argument));
    arguments.removeLast();  // after the last terminator
    return arguments;
}

bool FakeBrowser::writeFile(const QString &path, const QByteArray &contents, bool executable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        return false;
    file.close();
    // Adds the owner's execute right to the permissions the file already has.
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QByteArray FakeBrowser::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace koriv
