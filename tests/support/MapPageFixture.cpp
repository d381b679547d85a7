/*
 * Sets up a main window whose map page draws from a scripted tile source, and gives helpers that
 * read a widget's pixels and find the zoom buttons. setUp() must come before openMap(), which
 * dereferences the window, card and source made there.
 */
#include "MapPageFixture.h"

#include "maps/Carte.h"
#include "maps/MapView.h"
#include "maps/MapZoomControl.h"
#include "support/PortalTestKit.h"
#include "app/PortalApplication.h"

#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace koriv {

void MapPageFixture::setUp(const QString &map, QSize natural, QSize body)
{
    m_tiles = std::make_unique<ScriptedTileSource>();
    m_tiles->addSolidMap(map, natural);
    m_tiles->setAutoDeliver(true);
    m_window = createMainWindow(m_portal.emplace().build());
    QVERIFY(showWithBody(m_window.get(), body));
    m_card = std::make_unique<KtvsCardData>(KtvsCardData{u"Carte d'essai", map});
}

void MapPageFixture::tearDown()
{
    // The window goes before the portal that built it and the tile source its map page was given.
    // The view pointer is cleared first, so that it does not outlive the page it points into.
    m_view = nullptr;
    m_window.reset();
    m_portal.reset();
    m_tiles.reset();
}

MapView *MapPageFixture::openMap()
{
    m_window->push(new Carte(*m_card, *m_tiles));
    m_view = m_window->top()->findChild<MapView *>();
    return m_view;
}

QImage onScreen(QWidget *widget)
{
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QList<QToolButton *> zoomButtons(const MapZoomControl *control)
{
    return {control->findChild<QToolButton *>(QStringLiteral("zoomOut")),
            control->findChild<QToolButton *>(QStringLiteral("zoomIn")),
            control->findChild<QToolButton *>(QStringLiteral("zoomFit"))};
}

} // namespace koriv
