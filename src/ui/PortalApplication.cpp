/*
 * Starts Qt, builds the main window and runs the event loop. The application object has to exist
 * before any widget is made, so it is declared ahead of the window and, for the same reason,
 * destroyed after it. Exceptions thrown while an event is delivered stop in notify(), and the loop
 * goes on.
 */
#include "PortalApplication.h"

#include "Page.h"
#include "PageStack.h"
#include "StartupProbe.h"
#include "UncaughtErrors.h"

namespace koriv {

PortalApplication::PortalApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool PortalApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportUncaught(std::current_exception());
        return false;
    }
}

std::unique_ptr<PageStack> createMainWindow(const AppDescription &app)
{
    QGuiApplication::setApplicationDisplayName(app.title);
    QLocale::setDefault(app.locale);

    auto window = std::make_unique<PageStack>();
    window->setWindowTitle(app.title);
    window->setLocale(app.locale);
    window->resize(860, 710);
    window->push(app.homePage());
    return window;
}

int runApplication(const std::function<AppDescription()> &build)
{
    // The program reads no command line: Qt sees only the program's name.
    static char name[] = "koriv-portal";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    // QApplication keeps references to argc and argv, so both must outlive it.
    PortalApplication application(argc, argv);

    const std::unique_ptr<PageStack> window = createMainWindow(build());
    if (startupProbeEnabled())
        probeFirstFrame(window.get());
    window->show();
    return application.exec();
}

} // namespace koriv
