#include "MapListView.h"

#include "catalogue/MapCatalogue.h"
#include "MapListAccessible.h"
#include "MapListModel.h"
#include "MapRowDelegate.h"
#include "ui/AccessibleFactory.h"
#include "ui/FocusRing.h"
#include "ui/ThemeWatcher.h"
#include "tiles/TileSource.h"
#include "view/MapCoverage.h"

#include <QKeyEvent>

namespace koriv {

namespace {

constexpr int prefetchDelayMs = 80;

} // namespace

MapListView::MapListView(TileSource &tiles, QWidget *parent)
    : QListView(parent)
    , m_tiles(tiles)
{
    installAccessibleFactory<mapListAccessible>();
    setAccessibleName(QStringLiteral("Liste des cartes"));
    setModel(new MapListModel(this));
    setItemDelegate(new MapRowDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setContextMenuPolicy(Qt::NoContextMenu);
    ThemeWatcher::follow(this, [this] {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Theme::current().listBackground);
        setPalette(pal);
    });

    m_prefetchDelay.setSingleShot(true);
    m_prefetchDelay.setInterval(prefetchDelayMs);
    connect(&m_prefetchDelay, &QTimer::timeout, this, &MapListView::prefetch);
    // The first prefetch may find the package still opening. It is opened
    // now, off the UI thread, so that a map page opened from this list finds
    // its maps known and asks for its tiles at once.
    connect(&m_tiles, &TileSource::mapsKnown, this, &MapListView::prefetch);
    m_tiles.prepare();
    connect(this, &QAbstractItemView::entered, this, &MapListView::aimPrefetch);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        emit opened(index.row());
    });
    m_focusRingWatch = connect(FocusRing::instance(), &FocusRing::changed, this, [this](QWidget *widget) {
        if (widget == this)
            viewport()->update();
    });
}

MapListView::~MapListView()
{
    // Destroying the widget hides it, which moves the focus and signals the
    // focus ring; by then this is no longer a MapListView.
    disconnect(m_focusRingWatch);
}

void MapListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        if (!event->isAutoRepeat())
            emit opened(currentIndex().row());
        return;
    }
    m_navigating = true;
    QListView::keyPressEvent(event);
    m_navigating = false;
}

void MapListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    // Only a move made with the keys: the first row becoming current on
    // focus-in is no sign of interest.
    if (m_navigating)
        aimPrefetch(current);
}

void MapListView::hideEvent(QHideEvent *event)
{
    // Covered by the map page it opened, or left: what was asked for ahead is
    // no longer worth holding. Withdrawn from the event loop, once the page
    // that covers the list has asked for the same tiles, so that none of
    // them is dropped in between. Resting on the row again asks again.
    m_prefetchDelay.stop();
    m_prefetchRow = -1;
    QMetaObject::invokeMethod(this, [this] {
        if (!isVisible())
            m_tiles.request(this, {});
    }, Qt::QueuedConnection);
    QListView::hideEvent(event);
}

void MapListView::aimPrefetch(const QModelIndex &index)
{
    if (!index.isValid() || index.row() == m_prefetchRow)
        return;
    m_prefetchRow = index.row();
    m_prefetchDelay.start();
}

void MapListView::prefetch()
{
    if (m_prefetchRow < 0 || !isVisible())
        return;
    // A map page's body is as large as this list, the body of a page in the
    // same window: ask for the tiles of the map's default view at this size.
    const QString map = mapEntry(m_prefetchRow).imagePath.toString();
    const std::optional<MapPyramid> pyramid = m_tiles.pyramid(map);
    if (!pyramid)
        return;
    const MapViewport view(pyramid->natural, size(), devicePixelRatioF());
    m_tiles.request(this, MapCoverage(map, *pyramid).visible(view));
}

} // namespace koriv
