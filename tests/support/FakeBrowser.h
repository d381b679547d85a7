#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace koriv {

// A stand-in browser registered for http and https in a temporary XDG tree.
// install() points this process's environment (HOME, XDG_*, DISPLAY) at that
// tree, so xdg-utils never reads the user's own settings, and no real browser
// or network is ever involved.
//
// The browser records its arguments, waits while the file "hold" exists, notes
// whether xdg-open (its parent) is still alive when it ends ("ended"), then
// exits with the code last set.
class FakeBrowser
{
public:
    bool install();

    // Forgets what was received, exits 0 again, registered again, not held.
    void reset();

    void setExitCode(int code);
    // Whether the system names the browser as the http and https handler.
    void setRegistered(bool registered);
    void setHeld(bool held);

    QStringList receivedArguments() const;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static bool writeFile(const QString &path, const QByteArray &contents, bool executable = false);
    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_dir;
};

} // namespace koriv
