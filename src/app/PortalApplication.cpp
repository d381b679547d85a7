#include "PortalApplication.h"

#include "ui/FirstFrame.h"
#include "ui/Page.h"
#include "ui/PageStack.h"
#include "ui/SingleInstance.h"
#include "ui/UncaughtErrors.h"

#include <QScreen>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_LINUX
#include "DisplayCheck.h"
#endif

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

namespace {

// Room for the title bar and borders the window system adds around the
// window, which are unknown until it is shown.
constexpr QSize frameAllowance(16, 40);

QRect primaryArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 728);
}

} // namespace

std::unique_ptr<PageStack> createMainWindow(const AppDescription &app)
{
    QGuiApplication::setApplicationDisplayName(app.title);
    QGuiApplication::setDesktopFileName(app.desktopFileName);
    QLocale::setDefault(app.locale);

    auto window = std::make_unique<PageStack>();
    window->setWindowTitle(app.title);
    window->setLocale(app.locale);
    if (app.windowSize)
        window->resize(app.windowSize(primaryArea().size() - frameAllowance));
    window->push(app.homePage());
    // Decoding the icon and handing its sizes to the window system would
    // delay the first frame; the window is on screen without it for a moment.
    if (app.icon)
        afterFirstFrame(window.get(), [icon = app.icon] { QApplication::setWindowIcon(icon()); });
    return window;
}

int runApplication(const std::function<AppDescription()> &build, const std::function<void()> &windowClosed)
{
#ifdef Q_OS_LINUX
    // Without a platform that can start Qt would abort and leave a core file
    // behind.
    auto display = std::make_unique<DisplayCheck>();
    if (const QString message = display->failureMessage(); !message.isEmpty()) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return 1;
    }
#endif
    // The program reads no command line: Qt sees only the program's name.
    static char name[] = "koriv-portal";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    PortalApplication application(argc, argv);
#ifdef Q_OS_LINUX
    display.reset();  // Qt holds its own connection now
#endif
    // A second start on this display only brings the first one forward.
    SingleInstance instance(SingleInstance::keyForThisDisplay());
    if (!instance.isFirst())
        return 0;

    const AppDescription app = build();
    std::unique_ptr<PageStack> window = createMainWindow(app);
    // Set here rather than in createMainWindow, so that tests can size the
    // window freely.
    window->setMinimumSize(app.minimumWindowSize);
    const QRect area = primaryArea();
    QRect frame(QPoint(), window->size() + frameAllowance);
    frame.moveCenter(area.center());
    window->move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
    window->show();
    instance.serve(window.get());
    const int code = application.exec();
    window.reset();
    if (windowClosed)
        windowClosed();
    return code;
}

} // namespace koriv
