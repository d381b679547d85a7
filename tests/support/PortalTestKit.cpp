/*
 * Drives the portal window through real clicks and measures it through its own widgets. Tiles are
 * found by index in portalTiles, turned into a tap area in the home grid, then into a point in
 * window coordinates, where the click is sent. Sizing and the back control work on the topmost
 * Page of the stack instead.
 */
#include "PortalTestKit.h"

#include "portal/Tile.h"
#include "support/WidgetParts.h"
#include "ui/Page.h"
#include "ui/PageStack.h"

#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace koriv {

namespace {

// Searches from the top down and skips entries that are not a Page, so a page covered by such an
// entry is still found; null when the stack holds none.
const Page *topPage(const PageStack *window)
{
    for (int i = window->depth() - 1; i >= 0; --i) {
        if (auto *page = qobject_cast<const Page *>(window->entryAt(i)))
            return page;
    }
    return nullptr;
}

} // namespace

int topBarHeight(const PageStack *window)
{
    // Taken from the size hint, raised to the minimum size, so it can be asked before the window
    // has been laid out.
    const Page *page = topPage(window);
    return page ? page->topBar()->sizeHint().expandedTo(page->topBar()->minimumSize()).height() : 0;
}

bool showWithBody(PageStack *window, QSize body)
{
    const Page *page = topPage(window);
    if (!page)
        return false;
    window->resize(body.width(), body.height() + topBarHeight(window));
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Whatever else the page puts above its body is taken into account too.
    const int missing = body.height() - page->body()->height();
    // With a body of 800 wanted and 790 laid out, missing is 10 and the window grows by 10; a
    // negative value shrinks it.
    if (missing != 0)
        window->resize(body.width(), window->height() + missing);
    return QTest::qWaitFor([&] { return page->body()->size() == body; });
}

CustomScrollViewPage *homeGrid(const PageStack *window)
{
    return window->depth() ? window->entryAt(0)->findChild<CustomScrollViewPage *>() : nullptr;
}

QScrollBar *overlayScrollBar(const CustomScrollViewPage *grid)
{
    // The scroll area's own bars sit in containers of their own; this one is
    // the grid's direct child.
    return grid->findChild<QScrollBar *>(QString(), Qt::FindDirectChildrenOnly);
}

int tileIndexWhere(const std::function<bool(const PortalTile &)> &matches)
{
    const auto it = std::find_if(portalTiles.begin(), portalTiles.end(), matches);
    return it == portalTiles.end() ? -1 : int(it - portalTiles.begin());
}

int tileIndexOf(TileAction action)
{
    return tileIndexWhere([action](const PortalTile &tile) { return tile.action == action; });
}

TapArea *tileTap(const PageStack *window, int index)
{
    return gridTile(*homeGrid(window), index)->tapArea();
}

QPoint logoInWindow(const PageStack *window, int index)
{
    const TapArea *tap = tileTap(window, index);
    return tap->mapTo(window, tap->imageRect().center());
}

void clickAt(PageStack *window, QPoint inWindow)
{
    // Sent to the native window rather than to a widget, so the window must have been shown first;
    // windowHandle() is null before that.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
}

void clickOn(PageStack *window, const QWidget *widget)
{
    clickAt(window, widget->mapTo(window, widget->rect().center()));
}

void clickTile(PageStack *window, int index)
{
    // Scrolling moves the tile, so the click point is worked out after it.
    homeGrid(window)->ensureWidgetVisible(tileTap(window, index));
    clickAt(window, logoInWindow(window, index));
}

bool clickBack(PageStack *window)
{
    const Page *page = topPage(window);
    // An entry lying over the page makes this false: the back control counts when its page is
    // itself on top.
    QToolButton *back = page && page == window->top() ? backButton(*page->topBar()) : nullptr;
    if (!back || !back->isVisible())
        return false;
    clickOn(window, back);
    return true;
}

bool sameColour(QRgb pixel, const QColor &colour, int tolerance)
{
    const QColor c(pixel);
    // Each channel is compared alone and alpha is ignored: with a tolerance of 2, a red of 200
    // accepts 198 to 202.
    return qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance
        && qAbs(c.blue() - colour.blue()) <= tolerance;
}

} // namespace koriv
