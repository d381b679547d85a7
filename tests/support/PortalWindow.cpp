/*
 * Ties a scripted URL launcher to one main window: the launcher is installed before the window is
 * built and taken out once the window is gone, so the window lives entirely under it.
 */
#include "PortalWindow.h"

#include "launcher/UrlLauncher.h"
#include "portal/CustomScrollViewPage.h"
#include "support/PortalTestKit.h"
#include "ui/PageStack.h"

#include <QTest>

namespace koriv {

PortalWindow::PortalWindow()
{
    installUrlLauncher(&launcher);
    window = createMainWindow(portal.build());
    grid = window->findChild<CustomScrollViewPage *>();
}

PortalWindow::~PortalWindow()
{
    window.reset();
    installUrlLauncher(nullptr);
}

bool PortalWindow::showWithBody(int width, int height)
{
    return koriv::showWithBody(window.get(), QSize(width, height)) && grid->size() == QSize(width, height);
}

} // namespace koriv
