/*
 * Builds the key that tells the portal on one display from that on another, and raises a window.
 * The key joins the runtime directory with a file name made from the display; it is empty when
 * either part is missing.
 */
#include "SingleInstance.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

namespace koriv {

QString instanceKey(const QString &platform, const QString &x11Display, const QString &waylandDisplay,
                    const QString &runtimeDir)
{
    if (platform == QLatin1String("windows"))
        return QStringLiteral("KORIV.VivevozKORIV");
    QString display;
    if (platform == QLatin1String("xcb") && !x11Display.isEmpty()) {
        display = x11Display;
        // Drops the screen number only: ":1.0" becomes ":1", then "x11:1", and ends as "x11_1" in
        // the file name.
        display.remove(QRegularExpression(QStringLiteral("\\.\\d+$")));
        display.prepend(QLatin1String("x11"));
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        // Wayland clients connect to "wayland-0" when the variable is unset, so both spellings
        // give the same key.
        display = waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay;
        display.prepend(QLatin1String("wayland"));
    }
    if (display.isEmpty() || runtimeDir.isEmpty())
        return {};
    // A file name: whatever is not a letter, digit, dot or dash becomes "_".
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
    return runtimeDir + QLatin1String("/koriv-portal-") + display;
}

QString SingleInstance::keyForThisDisplay()
{
    return instanceKey(QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                       qEnvironmentVariable("WAYLAND_DISPLAY"),
                       QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

void bringToFront(QWidget *window)
{
    // Clears just the minimised bit, so a maximised window comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace koriv
