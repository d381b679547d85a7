#pragma once

#include <QApplication>
#include <QLocale>

#include <functional>
#include <memory>

namespace koriv {

class Page;
class PageStack;

// What the root tells the application: its title, its one locale and how to
// build the home page, the bottom of the window's page stack.
struct AppDescription
{
    QString title;
    QLocale locale;
    std::function<Page *()> homePage;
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

// Applies `app` (display name, default locale) and makes the main window: a
// page stack holding the home page, not yet shown.
std::unique_ptr<PageStack> createMainWindow(const AppDescription &app);

// Starts Qt, shows the main window built from `build()` and runs the event loop
// until the window closes. Command-line arguments are not read.
int runApplication(const std::function<AppDescription()> &build);

} // namespace koriv
