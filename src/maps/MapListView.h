#pragma once

#include <QListView>
#include <QTimer>

namespace koriv {

class TileSource;

// The map list: one painted row per catalogue entry, scrolling vertically
// only. A left click anywhere on a row, or Return/Enter on the current row,
// opens it. Resting on a row (mouse or keyboard) asks `tiles` ahead of the
// click for the tiles its map opens with, until the list is hidden. The
// current row shows the focus ring only when the keyboard brought the focus
// (FocusRing), so a clicked list marks no row.
class MapListView : public QListView
{
    Q_OBJECT

public:
    explicit MapListView(TileSource &tiles, QWidget *parent = nullptr);
    ~MapListView() override;

signals:
    void opened(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void hideEvent(QHideEvent *event) override;

private:
    QMetaObject::Connection m_focusRingWatch;  // ended before the list is taken apart
    void aimPrefetch(const QModelIndex &index);
    void prefetch();

    TileSource &m_tiles;
    QTimer m_prefetchDelay;  // passing over rows on the way to another starts nothing
    int m_prefetchRow = -1;
    bool m_navigating = false;
};

} // namespace koriv
