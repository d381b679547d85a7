#include "MapView.h"

#include "MapOverview.h"
#include "MapViewAccessible.h"
#include "MapZoomControl.h"
#include "MapsLog.h"
#include "ZoomPercent.h"
#include "ui/AccessibleFactory.h"
#include "ui/KeysHelp.h"
#include "ui/ThemeWatcher.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace koriv {

namespace {

constexpr qreal zoomStep = 1.25;          // one wheel notch or one key press
constexpr int keyPanStep = 48;            // logical pixels per arrow key press
constexpr int controlMargin = 12;         // between the controls and the view's edges

// Coarser tiles standing in for the tiles not yet at hand, each drawn once,
// whole, where it lies in the view, clipped to the places it stands in for:
// one smooth scaling of a tile costs far less than a cut of it for each
// place (at 3840 x 2160, the whole view from the one-tile level in 216 cuts
// took 43 ms, in one draw 8), and leaves no seams between the cuts. Drawn
// before the tiles at hand, which cover any pixel a clip rounded out.
class StandIns
{
public:
    void add(const MapCoverage::Piece &piece, const QRectF &whole)
    {
        auto group = std::find_if(m_groups.begin(), m_groups.end(),
                                  [&](const Group &g) { return g.from == piece.from; });
        if (group == m_groups.end())
            group = m_groups.insert(m_groups.end(), Group{piece.from, piece.image, whole, {}});
        group->places += piece.target.toAlignedRect();
    }

    void draw(QPainter &painter) const
    {
        for (const Group &group : m_groups) {
            painter.save();
            painter.setClipRegion(group.places);
            painter.drawImage(group.target, group.image);
            painter.restore();
        }
    }

private:
    struct Group
    {
        TileKey from;
        QImage image;
        QRectF target;
        QRegion places;
    };
    QList<Group> m_groups;
};

// `rect` with its axes swapped.
QRect flipped(const QRect &rect)
{
    return {rect.y(), rect.x(), rect.height(), rect.width()};
}

// Whether `rect` starts and ends on whole pixels.
bool onWholePixels(const QRectF &rect)
{
    const auto whole = [](qreal v) { return qAbs(v - qRound(v)) < 1e-6; };
    return whole(rect.left()) && whole(rect.top()) && whole(rect.width()) && whole(rect.height());
}

// Draws a tile. One that lands at its own size on whole device pixels, as at
// 100 % on any screen, is drawn in device coordinates: there the raster engine
// copies it, where under a ratio's scale it would filter it smoothly, pixel by
// pixel, to the same result several times slower.
void drawTile(QPainter &painter, const MapCoverage::Piece &piece)
{
    const QTransform device = painter.deviceTransform();
    const QRectF at = device.mapRect(piece.target);
    if (device.type() != QTransform::TxScale || at.size() != piece.source.size()
        || !onWholePixels(at) || !onWholePixels(piece.source)) {
        painter.drawImage(piece.target, piece.image, piece.source);
        return;
    }
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(device.inverted() * world);
    painter.drawImage(at.topLeft().toPoint(), piece.image, piece.source.toRect());
    painter.setWorldTransform(world);
}

// What of `area` lies outside `kept`, in bands across the area cut where a
// kept rectangle lies; bands ordered down the area, their pieces across,
// each reversed where `moved` goes that way.
QList<QRect> bandsAround(const QRect &area, const QList<QRect> &kept, QPoint moved)
{
    QList<int> edges{area.top(), area.bottom() + 1};
    for (const QRect &k : kept)
        edges << k.top() << k.bottom() + 1;
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    QList<QList<QRect>> bands;
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges.at(i);
        const int height = edges.at(i + 1) - top;
        QList<std::pair<int, int>> spans;
        for (const QRect &k : kept) {
            if (k.top() < top + height && k.bottom() >= top)
                spans.append({k.left(), k.right() + 1});
        }
        std::sort(spans.begin(), spans.end());
        QList<QRect> band;
        int x = area.left();
        for (const auto &[from, to] : std::as_const(spans)) {
            if (from > x)
                band.append(QRect(x, top, from - x, height));
            x = std::max(x, to);
        }
        if (x <= area.right())
            band.append(QRect(x, top, area.right() + 1 - x, height));
        if (moved.x() > 0)
            std::reverse(band.begin(), band.end());
        bands.append(band);
    }
    if (moved.y() > 0)
        std::reverse(bands.begin(), bands.end());
    QList<QRect> parts;
    for (const QList<QRect> &band : std::as_const(bands))
        parts.append(band);
    return parts;
}

} // namespace

MapView::MapView(TileSource &source, const QString &assetPath, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_source(&source)
    , m_map(assetPath)
{
    installAccessibleFactory<mapViewAccessible>();
    setAccessibleName(title);
    setAutoFillBackground(true);
    ThemeWatcher::follow(this, [this] {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Theme::current().page);
        setPalette(pal);
    });
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    // A source still opening its package tells when it knows its maps.
    connect(&source, &TileSource::mapsKnown, this, [this] {
        takePyramid();
        updateBusy();
    });
    takePyramid();
    m_description = mapViewDescription(m_viewport);
    m_busy = isLoading();

    connect(&source, &TileSource::tileReady, this, &MapView::tileArrived);
    connect(&source, &TileSource::tileFailed, this, &MapView::tileLost);

    m_indicatorHold.setSingleShot(true);
    m_indicatorHold.setInterval(indicatorHoldMs);
    connect(&m_indicatorHold, &QTimer::timeout, &m_indicatorFade, [this] { m_indicatorFade.start(); });
    m_indicatorFade.setDuration(indicatorFadeMs);
    m_indicatorFade.setStartValue(1.0);
    m_indicatorFade.setEndValue(0.0);
    connect(&m_indicatorFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_indicatorOpacity = value.toReal();
        update();
    });
    connect(&m_marker, &PlaceMarker::changed, this, [this] {
        update(PlaceMarker::area(markerAt()).toAlignedRect());
    });
}

MapView::~MapView()
{
    if (m_source)
        m_source->request(this, {});
}

void MapView::takePyramid()
{
    if (m_coverage || !m_source)
        return;
    const std::optional<MapPyramid> pyramid = m_source->pyramid(m_map);
    if (!pyramid) {
        if (m_source->knowsMaps())
            qCWarning(lcMaps, "cannot load map %s: the map package has no tiles for it", qPrintable(m_map));
        return;
    }
    disconnect(m_source, &TileSource::mapsKnown, this, nullptr);
    m_coverage.emplace(m_map, *pyramid);
    m_viewport = MapViewport(pyramid->natural, size(), devicePixelRatioF());
    applyPendingCentre();
    requestTiles();
    update();
}

void MapView::makeControls()
{
    m_zoomControl = new MapZoomControl(this);
    m_zoomControl->setObjectName(QStringLiteral("mapZoomControl"));
    m_zoomControl->hide();
    connect(m_zoomControl, &MapZoomControl::zoomInClicked, this, [this] { zoomSteps(1, QRectF(rect()).center()); });
    connect(m_zoomControl, &MapZoomControl::zoomOutClicked, this, [this] { zoomSteps(-1, QRectF(rect()).center()); });
    connect(m_zoomControl, &MapZoomControl::fitClicked, this, &MapView::fitWholeMap);

    const MapPyramid &pyramid = m_coverage->pyramid();
    const TileKey coarsest{m_map, pyramid.levels - 1, 0, 0};
    m_overview = new MapOverview(pyramid.natural, [source = m_source, coarsest] {
        return source ? source->tile(coarsest) : QImage();
    }, this);
    m_overview->setObjectName(QStringLiteral("mapOverview"));
    m_overview->hide();
    connect(m_overview, &MapOverview::centreRequested, this, &MapView::centreOn);
    // Tab goes from the map to the control's buttons, then to the overview,
    // wherever in the page's life they are made.
    QWidget *previous = this;
    for (QToolButton *button : m_zoomControl->findChildren<QToolButton *>()) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    QWidget::setTabOrder(previous, m_overview);
}

// The controls show while zoomed; the overview only while part of the map
// is out of view. They are made the first time they show: a map that is
// only looked at in its default view never builds them, and its first
// frame does not wait for their style.
void MapView::updateControls()
{
    const bool zoomed = !m_viewport.isDefault();
    if (!m_zoomControl) {
        if (!zoomed || !m_coverage)
            return;
        makeControls();
    }
    m_zoomControl->setPercent(m_viewport.zoomPercent());
    m_zoomControl->adjustSize();
    m_zoomControl->move(width() - controlMargin - m_zoomControl->width(),
                        height() - controlMargin - m_zoomControl->height());
    if (!zoomed && m_zoomControl->isAncestorOf(focusWidget()))
        setFocus(Qt::OtherFocusReason);
    m_zoomControl->setVisible(zoomed);
    m_overview->setVisibleMapRect(m_viewport.visibleMapRect());
    m_overview->move(width() - controlMargin - m_overview->width(), controlMargin);
    const bool overviewShown = zoomed && !m_viewport.showsWholeMap();
    if (!overviewShown && m_overview->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_overview->setVisible(overviewShown);
}

QList<QRect> MapView::scrolledParts(QPoint moved) const
{
    QList<QRect> kept;
    const QWidget *const controls[] = {m_zoomControl, m_overview};
    for (const QWidget *control : controls) {
        if (control && control->isVisible() && control->geometry().intersects(rect()))
            kept.append(control->geometry() & rect());
    }
    if (kept.isEmpty())
        return {rect()};
    // The controls are opaque and keep their pixels: the view is scrolled
    // around them, in bands along the move so that its pixels seldom cross
    // from one part to another. A part's pending repaints move with it and
    // may land in another part: the part they land in is scrolled first.
    if (qAbs(moved.x()) >= qAbs(moved.y()))
        return bandsAround(rect(), kept, moved);
    for (QRect &k : kept)
        k = flipped(k);
    QList<QRect> parts = bandsAround(flipped(rect()), kept, QPoint(moved.y(), moved.x()));
    for (QRect &part : parts)
        part = flipped(part);
    return parts;
}

void MapView::showAtFullSize(QPointF mapPoint)
{
    m_pendingCentre = mapPoint;
    applyPendingCentre();
}

// A point asked for before the map or the view's size was known is shown as
// soon as both are, and again as the page settles into its size.
void MapView::applyPendingCentre()
{
    if (!m_pendingCentre || !m_coverage || size().isEmpty())
        return;
    m_viewport.setView(size(), devicePixelRatioF());
    m_viewport.centreOn(*m_pendingCentre, 1.0 / m_viewport.devicePixelRatio());
    if (m_markPendingCentre)
        m_marker.show(*m_pendingCentre);
    if (isVisible()) {
        m_pendingCentre.reset();
        m_markPendingCentre = false;
    }
    viewChanged(true);
}

MapCoverage::TileAtHand MapView::atHand() const
{
    return [source = m_source](const TileKey &key) { return source ? source->tile(key) : QImage(); };
}

// --- tiles -----------------------------------------------------------------

void MapView::requestTiles()
{
    if (!m_source || !m_coverage || !isVisible() || size().isEmpty())
        return;
    const QList<TileKey> keys = m_coverage->wanted(m_viewport);
    if (keys == m_requested)
        return;
    m_requested = keys;
    m_arrived.intersect(QSet<TileKey>(keys.cbegin(), keys.cend()));
    m_source->request(this, keys);
    // Other tiles are needed: whether they are all at hand may have changed.
    updateBusy();
}

// A tile that arrived has gone from the source: the same list, asked again,
// brings it back.
void MapView::requestTilesAgain()
{
    m_requested.clear();
    requestTiles();
}

void MapView::tileArrived(const TileKey &key)
{
    if (key.map != m_map || !isVisible() || !m_coverage)
        return;
    // A tile announced again, as a source does when asked anew for tiles it
    // holds, is drawn already: repainting it would undo what scrolling saves.
    if (m_arrived.contains(key))
        return;
    m_arrived.insert(key);
    updateTile(key);
    // An arrival can only end the loading.
    if (m_busy)
        updateBusy();
}

void MapView::tileLost(const TileKey &key)
{
    if (key.map != m_map || !m_coverage)
        return;
    m_coverage->markFailed(key);
    if (isVisible())
        updateTile(key);
    updateBusy();
}

// Repaints where `key` is drawn, with the pixel its smooth edges may touch.
void MapView::updateTile(const TileKey &key)
{
    update(m_viewport.tileTarget(m_coverage->pyramid(), key).toAlignedRect().adjusted(-1, -1, 1, 1));
}

bool MapView::isLoading() const
{
    if (!m_source)
        return false;
    if (!m_coverage)
        return !m_source->knowsMaps();
    return !m_coverage->complete(m_viewport, atHand());
}

void MapView::updateBusy()
{
    // Only a screen reader hears the change, and one that starts later reads
    // the state afresh: without one, nothing is looked at or told. Telling Qt
    // costs a resize's first frame at 3840 x 2160 some 15 ms when no one listens.
    if (!QAccessible::isActive())
        return;
    const bool busy = isLoading();
    if (busy == m_busy)
        return;
    m_busy = busy;
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

// --- painting --------------------------------------------------------------

void MapView::paintEvent(QPaintEvent *event)
{
    if (!m_source || !m_coverage)
        return;
    if (!qFuzzyCompare(devicePixelRatioF(), m_viewport.devicePixelRatio())) {
        // Moved to a screen of another density: new device pixels to align to.
        m_viewport.setView(size(), devicePixelRatioF());
        requestTiles();
    }
    QPainter painter(this);
    // Tiles are drawn between device-pixel edges shared with their neighbours,
    // scaled down smoothly so that text stays clean at the default view.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const MapCoverage::Frame frame = m_coverage->frame(m_viewport, atHand(), event->rect());
    int standInCount = 0, blankCount = 0;
    bool lost = false;
    StandIns standIns;
    QList<const MapCoverage::Piece *> tiles;
    // A pan repaints a strip at one edge and the places the controls' pixels
    // were carried to at others: only the tiles under those are drawn, not
    // every tile of the rectangle that bounds them.
    const QRegion dirty = event->region();
    for (const MapCoverage::Piece &piece : frame.pieces) {
        using Fill = MapCoverage::Piece::Fill;
        if (piece.fill == Fill::Failed)
            continue;
        if (piece.fill != Fill::Tile)
            lost = m_arrived.remove(piece.key) || lost;
        const bool drawn = dirty.intersects(piece.target.toAlignedRect());
        if (piece.fill == Fill::Blank) {
            ++blankCount;
        } else if (piece.fill == Fill::StandIn) {
            ++standInCount;
            if (drawn)
                standIns.add(piece, m_viewport.tileTarget(m_coverage->pyramid(), piece.from));
        } else if (drawn) {
            tiles.append(&piece);
        }
    }
    standIns.draw(painter);
    if (dirty.rectCount() <= 1) {
        for (const MapCoverage::Piece *piece : std::as_const(tiles))
            drawTile(painter, *piece);
    } else {
        // Under a clip of several rectangles, as a pan's strips make, the
        // raster engine draws an image span by span, several times slower
        // than under one rectangle: each rectangle is drawn apart.
        for (const QRect &area : dirty) {
            painter.setClipRect(area);
            for (const MapCoverage::Piece *piece : std::as_const(tiles)) {
                if (piece->target.intersects(area))
                    drawTile(painter, *piece);
            }
        }
        painter.setClipping(false);
    }
    if (lost) {
        updateBusy();
        QMetaObject::invokeMethod(this, &MapView::requestTilesAgain, Qt::QueuedConnection);
    }
    m_marker.paint(painter, markerAt());
    paintIndicator(painter);
    qCDebug(lcMapPaints, "painted %s at level %d: %d tiles, %d from a coarser level, %d blank",
            qUtf8Printable(m_map), frame.level, frame.visible, standInCount, blankCount);
}

void MapView::paintIndicator(QPainter &painter)
{
    if (m_indicatorOpacity <= 0)
        return;
    const QString text = zoomPercentText(m_viewport.zoomPercent());
    const QFont font = indicatorFont();
    painter.setFont(font);
    const QRect rect = indicatorRect(font);
    const QSize box = rect.size();
    painter.save();
    painter.setOpacity(m_indicatorOpacity);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme &theme = Theme::current();
    painter.setBrush(theme.indicator);
    if (theme.indicatorBorder.alpha()) {
        painter.setPen(QPen(theme.indicatorBorder, 1));
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), box.height() / 2.0, box.height() / 2.0);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect, box.height() / 2.0, box.height() / 2.0);
    }
    painter.setPen(theme.indicatorText);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

QFont MapView::indicatorFont() const
{
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    font.setBold(true);
    return font;
}

QRect MapView::indicatorRect(const QFont &font) const
{
    const QFontMetrics metrics(font);
    const QSize box(metrics.horizontalAdvance(zoomPercentText(m_viewport.zoomPercent())) + 24, metrics.height() + 12);
    return {QPoint((width() - box.width()) / 2, 16), box};
}

// --- view changes ----------------------------------------------------------

void MapView::resizeEvent(QResizeEvent *)
{
    if (!m_coverage)
        return;
    m_viewport.setView(size(), devicePixelRatioF());
    applyPendingCentre();
    updateControls();
    requestTiles();
}

void MapView::showEvent(QShowEvent *)
{
    if (!m_coverage)
        return;
    m_viewport.setView(size(), devicePixelRatioF());
    applyPendingCentre();
    updateControls();
    m_requested.clear();
    requestTiles();
}

void MapView::hideEvent(QHideEvent *)
{
    // A covered or closed page asks for nothing and paints nothing late.
    m_requested.clear();
    m_arrived.clear();
    if (m_source)
        m_source->request(this, {});
}

void MapView::zoomBy(qreal factor, QPointF at)
{
    zoomTo(m_viewport.scale() * factor, at);
}

void MapView::zoomSteps(int steps, QPointF at)
{
    zoomTo(m_viewport.steppedScale(steps), at);
}

void MapView::zoomTo(qreal scale, QPointF at)
{
    if (!m_coverage)
        return;
    m_pendingCentre.reset();
    m_markPendingCentre = false;
    m_viewport.zoomTo(scale, at);
    viewChanged(true);
}

void MapView::fitWholeMap()
{
    zoomTo(m_viewport.fitScale(), QRectF(rect()).center());
}

// Keeps the zoom; the map point goes to the view's centre.
void MapView::centreOn(QPointF mapPoint)
{
    if (!m_coverage || m_viewport.isDefault())
        return;
    m_viewport.centreOn(mapPoint, m_viewport.scale());
    viewChanged(false);
}

void MapView::resetView()
{
    m_pendingCentre.reset();
    m_markPendingCentre = false;
    m_viewport.reset();
    viewChanged(true);
}

void MapView::pan(QPointF delta)
{
    const QPointF before = m_viewport.mapRect().topLeft();
    m_pendingCentre.reset();
    m_markPendingCentre = false;
    if (!m_viewport.pan(delta))
        return;
    requestTiles();
    // A pan keeps the zoom: only the overview's outline moves.
    if (m_overview)
        m_overview->setVisibleMapRect(m_viewport.visibleMapRect());
    // Tile edges lie on device pixels, so a move by whole logical pixels
    // moves every drawn pixel as it is: what is drawn is scrolled, and only
    // the strips it uncovers are painted, with the indicator, which stays put,
    // and where its scrolled copy went.
    const QPointF moved = m_viewport.mapRect().topLeft() - before;
    const QPoint whole = moved.toPoint();
    if (qAbs(moved.x() - whole.x()) > 1e-9 || qAbs(moved.y() - whole.y()) > 1e-9) {
        update();
        return;
    }
    // The controls stay put: only the view's own pixels around them are
    // scrolled, and each part paints the strip it uncovers.
    for (const QRect &part : scrolledParts(whole))
        scroll(whole.x(), whole.y(), part);
    if (m_indicatorOpacity > 0) {
        const QRect indicator = indicatorRect(indicatorFont());
        update(QRegion(indicator) + indicator.translated(whole));
    }
}

void MapView::viewChanged(bool zoomed)
{
    updateControls();
    if (zoomed) {
        m_indicatorFade.stop();
        m_indicatorOpacity = 1.0;
        m_indicatorHold.start();
        describeView();
        updateCursor();
    }
    requestTiles();
    update();
}

void MapView::describeView()
{
    const QString description = mapViewDescription(m_viewport);
    if (description == m_description)
        return;
    m_description = description;
    // Screen readers hear the new view.
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void MapView::updateCursor()
{
    if (m_viewport.isDefault())
        unsetCursor();
    else
        setCursor(m_dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

// --- a place shown -------------------------------------------------------

void MapView::showPlace(QPointF imagePoint)
{
    m_markPendingCentre = true;
    showAtFullSize(imagePoint);
}

QPointF MapView::markerAt() const
{
    return m_viewport.mapRect().topLeft() + m_marker.imagePoint() * m_viewport.scale();
}

// --- gestures --------------------------------------------------------------

bool MapView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomBy(1.0 + gesture->value(), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    QPoint angle = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        const int notches = angle.y() != 0 ? angle.y() : angle.x();
        // Whole notches step as the keys do; a smooth wheel's parts of one
        // zoom continuously.
        if (notches != 0 && notches % 120 == 0)
            zoomSteps(notches / 120, event->position());
        else if (notches != 0)
            zoomBy(std::pow(zoomStep, notches / 120.0), event->position());
        event->accept();
        return;
    }
    if (m_viewport.isDefault()) {
        event->ignore();
        return;
    }
    QPointF delta;
    if (!event->pixelDelta().isNull()) {
        delta = event->pixelDelta();
    } else {
        const qreal perNotch = QApplication::wheelScrollLines() * 20.0;
        delta = QPointF(angle) * perNotch / 120.0;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPointF(delta.y(), 0);
    pan(delta);
    event->accept();
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_viewport.isDefault()) {
        event->ignore();
        return;
    }
    m_dragging = true;
    m_dragFrom = event->position();
    updateCursor();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPointF delta = event->position() - m_dragFrom;
    m_dragFrom = event->position();
    pan(delta);
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    updateCursor();
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_coverage) {
        event->ignore();
        return;
    }
    if (m_viewport.isDefault())
        zoomTo(1.0 / m_viewport.devicePixelRatio(), event->position());
    else
        resetView();
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    if (!m_coverage) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QPointF centre = QRectF(rect()).center();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool plainOrCtrl = mods == Qt::NoModifier || mods == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (plainOrCtrl) {
            zoomSteps(1, centre);
            return;
        }
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        if (plainOrCtrl) {
            zoomSteps(-1, centre);
            return;
        }
        break;
    case Qt::Key_1:
        if (plainOrCtrl) {
            zoomTo(1.0 / m_viewport.devicePixelRatio(), centre);
            return;
        }
        break;
    case Qt::Key_F:
        // Ctrl+F is left to whatever the page binds it to.
        if (mods == Qt::NoModifier) {
            fitWholeMap();
            return;
        }
        break;
    case Qt::Key_2:
        if (mods == Qt::ControlModifier) {
            fitWholeMap();
            return;
        }
        break;
    case Qt::Key_Question:
        if (mods == Qt::NoModifier) {
            showKeysHelp(this);
            return;
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (mods == Qt::NoModifier && !m_viewport.isDefault()) {
            const qreal far = m_viewport.mapRect().height();
            pan({0, event->key() == Qt::Key_Home ? far : -far});
            return;
        }
        break;
    case Qt::Key_0:
        if (plainOrCtrl) {
            if (!m_viewport.isDefault())
                resetView();
            return;
        }
        break;
    case Qt::Key_Escape:
        // At the default view Escape keeps whatever meaning the page gives it.
        if (mods == Qt::NoModifier && !m_viewport.isDefault()) {
            resetView();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (mods == Qt::NoModifier && !m_viewport.isDefault()) {
            const qreal page = height() * 0.9;
            switch (event->key()) {
            case Qt::Key_Left: pan({keyPanStep, 0}); break;
            case Qt::Key_Right: pan({-keyPanStep, 0}); break;
            case Qt::Key_Up: pan({0, keyPanStep}); break;
            case Qt::Key_Down: pan({0, -keyPanStep}); break;
            case Qt::Key_PageUp: pan({0, page}); break;
            default: pan({0, -page}); break;
            }
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace koriv
