#pragma once

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSize>

#include <functional>
#include <memory>

namespace koriv {

class Page;
class PageStack;

// What the root tells the application: its title, its one locale and how to
// build the home page, the bottom of the window's page stack; then how it
// shows on the desktop.
struct AppDescription
{
    QString title;
    QLocale locale;
    std::function<Page *()> homePage;
    // The window's first size, given the free area of the screen it opens on.
    std::function<QSize(const QSize &available)> windowSize;
    QSize minimumWindowSize;
    // Makes the window icon; called once the window has shown its first frame.
    std::function<QIcon()> icon;
    // The basename of the installed .desktop file, which Wayland compositors
    // match the window to.
    QString desktopFileName;
};

// QApplication whose last-resort handler writes an exception escaping an event
// handler to the diagnostic stream and carries on.
class PortalApplication : public QApplication
{
    Q_OBJECT

public:
    PortalApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Applies `app` (display name, default locale, desktop file name) and makes
// the main window: a page stack holding the home page, sized for the primary
// screen, not yet shown. The application's window icon follows the window's
// first frame.
std::unique_ptr<PageStack> createMainWindow(const AppDescription &app);

// Starts Qt, shows the main window built from `build()` centred on the primary
// screen with its minimum size, and runs the event loop until the window
// closes. Command-line arguments are not read. On Linux, returns 1 with a
// line on stderr, before starting Qt, when the X display cannot be reached.
// When the portal already runs in this session on this display, brings its
// window to the front instead and returns 0 (SingleInstance).
// `windowClosed` runs once the window and its pages are gone, while Qt still
// runs: where what the pages used (the map engine) is let go.
int runApplication(const std::function<AppDescription()> &build, const std::function<void()> &windowClosed = {});

} // namespace koriv
