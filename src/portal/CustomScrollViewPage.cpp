#include "CustomScrollViewPage.h"

#include "GridMetrics.h"
#include "PortalTiles.h"
#include "Tile.h"
#include "TileActions.h"
#include "TileAddresses.h"
#include "ui/Assets.h"
#include "ui/DensityImage.h"
#include "ui/ThemeWatcher.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace koriv {

namespace {

constexpr int scrollBarWidth = 12;  // fits inside the right outer margin

QRect snapped(const QRectF &r)
{
    const QPoint topLeft(qRound(r.left()), qRound(r.top()));
    const QPoint bottomRight(qRound(r.right()), qRound(r.bottom()));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

} // namespace

CustomScrollViewPage::CustomScrollViewPage(OpenCatalogue openCatalogue, QWidget *parent)
    : QScrollArea(parent)
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);

    auto *grid = new QWidget;
    ThemeWatcher::follow(this, [this] {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Theme::current().page);
        setPalette(pal);
    });
    viewport()->setAutoFillBackground(true);
    grid->setAutoFillBackground(true);

    // Tiles are made in table order, which is also the keyboard focus order.
    for (size_t i = 0; i < portalTiles.size(); ++i) {
        const PortalTile &spec = portalTiles[i];
        m_tiles[i] = new Tile(spec.label.toString(), DensityImage::fromAsset(spec.logoPath),
                              tileAction(spec, this, openCatalogue), grid);
        TapArea *tap = m_tiles[i]->tapArea();
        tap->setAccessibleDescription(tileDescription(spec));
        if (spec.action == TileAction::OpenAddress)
            tap->setToolTip(tileAddress(spec));
        tap->installEventFilter(this);
    }
    setWidget(grid);
    // The page's focus, when it is shown, lands on the first tile.
    setFocusProxy(m_tiles[0]->tapArea());

    // The internal scroll bar stays hidden and keeps doing the scrolling (wheel,
    // keys, focus following); the visible one mirrors it over the margin.
    QScrollBar *internal = verticalScrollBar();
    internal->setSingleStep(40);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setCursor(Qt::ArrowCursor);
    connect(internal, &QScrollBar::rangeChanged, this, &CustomScrollViewPage::syncScrollBar);
    connect(internal, &QScrollBar::valueChanged, m_scrollBar, &QScrollBar::setValue);
    connect(m_scrollBar, &QScrollBar::valueChanged, internal, &QScrollBar::setValue);
    syncScrollBar();
}

void CustomScrollViewPage::resizeEvent(QResizeEvent *event)
{
    layOutGrid();
    QScrollArea::resizeEvent(event);
    m_scrollBar->setGeometry(width() - scrollBarWidth - 4, 4, scrollBarWidth, qMax(0, height() - 8));
    m_scrollBar->raise();
}

void CustomScrollViewPage::changeEvent(QEvent *event)
{
    // A new text size may change how many columns the labels leave room for.
    if (event->type() == QEvent::FontChange && widget())
        layOutGrid();
    QScrollArea::changeEvent(event);
}

void CustomScrollViewPage::keyPressEvent(QKeyEvent *event)
{
    // Page Up/Down are handled by the scroll area; Home and End go to the ends.
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(event->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
        return;
    }
    QScrollArea::keyPressEvent(event);
}

bool CustomScrollViewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int index = tileIndexOf(watched);
        if (index >= 0 && moveFocus(index, *static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

int CustomScrollViewPage::tileIndexOf(const QObject *tap) const
{
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        if (m_tiles[i]->tapArea() == tap)
            return int(i);
    }
    return -1;
}

// Up and Down go to the tile above or below, in the same column, and stay
// put at the grid's edges; Left and Right are left to the tap area, which
// steps through the tiles in order. An arrow with a modifier means another
// command (Alt+Left is Back) and never moves between tiles. Returns whether
// the key was taken.
bool CustomScrollViewPage::moveFocus(int from, const QKeyEvent &key)
{
    const int arrow = key.key();
    if (arrow != Qt::Key_Up && arrow != Qt::Key_Down && arrow != Qt::Key_Left && arrow != Qt::Key_Right)
        return false;
    if (key.modifiers() & ~Qt::KeypadModifier)
        return true;
    if (arrow == Qt::Key_Left || arrow == Qt::Key_Right)
        return false;
    const int to = from + (arrow == Qt::Key_Up ? -m_columns : m_columns);
    if (to >= 0 && to < int(m_tiles.size())) {
        TapArea *tap = m_tiles[size_t(to)]->tapArea();
        tap->setFocus(Qt::TabFocusReason);
        ensureWidgetVisible(tap);
    }
    return true;
}

void CustomScrollViewPage::layOutGrid()
{
    // The cells follow the whole body's width; the scroll bar never takes any
    // of it. Each keeps room for its label's longest word on one line.
    qreal widestWord = 0;
    for (const Tile *tile : m_tiles)
        widestWord = std::max(widestWord, tile->widestLabelWord());
    const GridMetrics metrics = GridMetrics::forWidth(width(), widestWord);
    m_columns = metrics.columnCount;
    widget()->resize(width(), int(std::ceil(metrics.contentHeight)));
    for (size_t i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setGeometry(snapped(metrics.cellRect(int(i))));
}

void CustomScrollViewPage::syncScrollBar()
{
    const QScrollBar *internal = verticalScrollBar();
    m_scrollBar->setRange(internal->minimum(), internal->maximum());
    m_scrollBar->setPageStep(internal->pageStep());
    m_scrollBar->setSingleStep(internal->singleStep());
    m_scrollBar->setValue(internal->value());
    m_scrollBar->setVisible(internal->maximum() > 0);
}

} // namespace koriv
