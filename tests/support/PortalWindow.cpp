#include "PortalWindow.h"

#include "KorivPortal.h"
#include "portal/CustomScrollViewPage.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QTest>

namespace koriv {

PortalWindow::PortalWindow()
{
    UrlLauncher::setInstance(&launcher);
    window = createMainWindow(KorivPortal().build());
    grid = window->findChild<CustomScrollViewPage *>();
}

PortalWindow::~PortalWindow()
{
    window.reset();
    UrlLauncher::setInstance(nullptr);
}

bool PortalWindow::showWithBody(int width, int height)
{
    window->resize(width, height + theme::topBarHeight);
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) && grid->size() == QSize(width, height);
}

} // namespace koriv
