#pragma once

#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "support/ScriptedTileSource.h"
#include "ui/PageStack.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QToolButton;

namespace koriv {

class MapView;
class MapZoomControl;

// The sheet the map view's tests open, shaped as "Région de l'Iskar": a
// portrait sheet, 3000 x 4000 in 256 px tiles, so levels 3000, 1500, 750,
// 375 and 188 px wide (the coarsest, level 4, one tile). In a 1000 x 800
// body its default view is a third (level 1), cut off at the bottom; the
// whole sheet fits at a fifth.
namespace portraitSheet {
inline const QString mapPath = QStringLiteral("images/portrait.png");
constexpr QSize natural{3000, 4000};
constexpr QSize body{1000, 800};
constexpr QPoint centre{500, 400};
} // namespace portraitSheet

// The portal window with one solid map of a scripted tile source, opened on
// a map page of its own: what the map view's GUI tests start from. Call
// setUp() from the test's init() and tearDown() from its cleanup().
class MapPageFixture
{
protected:
    // The window shown with a body of `body`; the map `map`, `natural` image
    // pixels large, delivered on the event loop's next turn.
    void setUp(const QString &map, QSize natural, QSize body);
    void tearDown();
    // Pushes the map's page; its view is m_view from then on.
    MapView *openMap();

    std::unique_ptr<ScriptedTileSource> m_tiles;
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
    std::unique_ptr<KtvsCardData> m_card;
    MapView *m_view = nullptr;
};

// What the window shows of `widget`: its part of the window's backing store.
QImage onScreen(QWidget *widget);

// A zoom control's buttons, as they lie: zoom out, zoom in, the whole map.
QList<QToolButton *> zoomButtons(const MapZoomControl *control);

} // namespace koriv
