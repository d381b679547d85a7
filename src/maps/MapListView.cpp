#include "MapListView.h"

#include "MapCatalogue.h"
#include "MapImageLoader.h"
#include "MapListModel.h"
#include "MapRowDelegate.h"

#include <QKeyEvent>

namespace koriv {

namespace {

constexpr int prefetchDelayMs = 80;

} // namespace

MapListView::MapListView(QWidget *parent)
    : QListView(parent)
{
    setModel(new MapListModel(this));
    setItemDelegate(new MapRowDelegate([this] { return showsFocusRing(); }, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_prefetchDelay.setSingleShot(true);
    m_prefetchDelay.setInterval(prefetchDelayMs);
    connect(&m_prefetchDelay, &QTimer::timeout, this, &MapListView::prefetch);
    connect(this, &QAbstractItemView::entered, this, &MapListView::aimPrefetch);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        emit opened(index.row());
    });
}

void MapListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        if (!event->isAutoRepeat())
            emit opened(currentIndex().row());
        return;
    }
    m_keyboardFocus = true;
    m_navigating = true;
    QListView::keyPressEvent(event);
    m_navigating = false;
    viewport()->update();
}

void MapListView::mousePressEvent(QMouseEvent *event)
{
    m_keyboardFocus = false;
    QListView::mousePressEvent(event);
}

void MapListView::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        m_keyboardFocus = true;
    QListView::focusInEvent(event);
}

void MapListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    // Only a move made with the keys: the first row becoming current on
    // focus-in is no sign of interest.
    if (m_navigating)
        aimPrefetch(current);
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
    // A map page fills the window, as this list's page does: decode at its width.
    if (m_prefetchRow < 0)
        return;
    MapImageLoader::instance().prefetch(mapEntry(m_prefetchRow).imagePath.toString(), window()->width(),
                                        devicePixelRatioF());
}

} // namespace koriv
