#include "MapView.h"

#include "MapsLog.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace koriv {

namespace {

constexpr qreal zoomStep = 1.25;          // one wheel notch or one key press
constexpr int keyPanStep = 48;            // logical pixels per arrow key press
constexpr int indicatorHoldMs = 700;
constexpr int indicatorFadeMs = 400;

QString percent(int value)
{
    // French typography: a (non-breaking) space before the sign.
    return QLocale(QLocale::French, QLocale::France).toString(value) + QChar(0x00A0) + QLatin1Char('%');
}

} // namespace

MapView::MapView(TileSource &source, const QString &assetPath, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_source(&source)
    , m_map(assetPath)
    , m_pyramid(source.pyramid(assetPath))
{
    setAccessibleName(title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::pageBackground);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    if (m_pyramid)
        m_viewport = MapViewport(m_pyramid->natural, size(), devicePixelRatioF());
    else
        qCWarning(lcMaps, "cannot load map %s: the map package has no tiles for it", qPrintable(assetPath));
    describeView();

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
}

MapView::~MapView()
{
    if (m_source)
        m_source->request(this, {});
}

QRect MapView::imageRect() const
{
    if (!m_source || !m_pyramid)
        return {};
    const QList<TileKey> keys = m_viewport.visibleTiles(*m_pyramid, m_map, m_viewport.level(*m_pyramid));
    const bool drawable = std::any_of(keys.cbegin(), keys.cend(), [this](const TileKey &key) {
        return !m_failed.contains(key) && (!m_source->tile(key).isNull() || standIn(key));
    });
    return drawable ? m_viewport.mapRect().toRect() : QRect();
}

// --- tiles -----------------------------------------------------------------

void MapView::requestTiles()
{
    if (!m_source || !m_pyramid || !isVisible() || size().isEmpty())
        return;
    const int level = m_viewport.level(*m_pyramid);
    // The coarsest level first: one small tile that can stand in anywhere.
    QList<TileKey> keys;
    const int top = m_pyramid->levels - 1;
    if (level != top) {
        for (int row = 0; row < m_pyramid->rows(top); ++row) {
            for (int column = 0; column < m_pyramid->columns(top); ++column)
                keys.append({m_map, top, column, row});
        }
    }
    keys += m_viewport.visibleTiles(*m_pyramid, m_map, level);
    keys.removeIf([this](const TileKey &key) { return m_failed.contains(key); });
    if (keys == m_requested)
        return;
    m_requested = keys;
    m_arrived.intersect(QSet<TileKey>(keys.cbegin(), keys.cend()));
    m_source->request(this, keys);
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
    if (key.map != m_map || !isVisible() || !m_pyramid)
        return;
    m_arrived.insert(key);
    updateTile(key);
}

void MapView::tileLost(const TileKey &key)
{
    if (key.map != m_map || !m_pyramid)
        return;
    m_failed.insert(key);
    if (isVisible())
        updateTile(key);
}

// Repaints where `key` is drawn, with the pixel its smooth edges may touch.
void MapView::updateTile(const TileKey &key)
{
    update(m_viewport.tileTarget(*m_pyramid, key).toAlignedRect().adjusted(-1, -1, 1, 1));
}

bool MapView::hasAllTiles() const
{
    if (!m_source || !m_pyramid)
        return false;
    const QList<TileKey> keys = m_viewport.visibleTiles(*m_pyramid, m_map, m_viewport.level(*m_pyramid));
    for (const TileKey &key : keys) {
        if (!m_failed.contains(key) && m_source->tile(key).isNull())
            return false;
    }
    return !keys.isEmpty();
}

// --- painting --------------------------------------------------------------

void MapView::paintEvent(QPaintEvent *event)
{
    if (!m_source || !m_pyramid)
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
    PaintReport report;
    report.level = m_viewport.level(*m_pyramid);
    const QRectF dirty = event->rect();
    const QList<TileKey> keys = m_viewport.visibleTiles(*m_pyramid, m_map, report.level);
    report.tiles = int(keys.size());
    bool lost = false;
    for (const TileKey &key : keys) {
        const QRectF target = m_viewport.tileTarget(*m_pyramid, key);
        if (!target.intersects(dirty) || m_failed.contains(key))
            continue;
        if (const QImage tile = m_source->tile(key); !tile.isNull()) {
            painter.drawImage(target, tile, QRectF(tile.rect()));
            continue;
        }
        lost = m_arrived.remove(key) || lost;
        if (const std::optional<StandIn> coarser = standIn(key)) {
            painter.drawImage(target, coarser->tile, coarser->source);
            ++report.standIns;
        } else {
            ++report.blank;
        }
    }
    if (lost)
        QMetaObject::invokeMethod(this, &MapView::requestTilesAgain, Qt::QueuedConnection);
    paintIndicator(painter);
    if (m_paintObserver)
        m_paintObserver(report);
}

std::optional<MapView::StandIn> MapView::standIn(const TileKey &key) const
{
    const QRect inLevel = m_pyramid->tileRect(key);
    const QSize levelSize = m_pyramid->levelSize(key.level);
    for (int up = 1; key.level + up < m_pyramid->levels; ++up) {
        const TileKey coarser{m_map, key.level + up, key.column >> up, key.row >> up};
        if (m_failed.contains(coarser))
            continue;
        const QImage tile = m_source->tile(coarser);
        if (tile.isNull())
            continue;
        const QSize coarserSize = m_pyramid->levelSize(coarser.level);
        const qreal sx = qreal(coarserSize.width()) / levelSize.width();
        const qreal sy = qreal(coarserSize.height()) / levelSize.height();
        const QRect coarserRect = m_pyramid->tileRect(coarser);
        const QRectF source(inLevel.left() * sx - coarserRect.left(), inLevel.top() * sy - coarserRect.top(),
                            inLevel.width() * sx, inLevel.height() * sy);
        return StandIn{tile, source.intersected(QRectF(tile.rect()))};
    }
    return std::nullopt;
}

void MapView::paintIndicator(QPainter &painter)
{
    if (m_indicatorOpacity <= 0)
        return;
    const QString text = percent(m_viewport.zoomPercent());
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QSize box(metrics.horizontalAdvance(text) + 24, metrics.height() + 12);
    const QRect rect(QPoint((width() - box.width()) / 2, 16), box);
    painter.save();
    painter.setOpacity(m_indicatorOpacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(theme::topBar.red(), theme::topBar.green(), theme::topBar.blue(), 220));
    painter.drawRoundedRect(rect, box.height() / 2.0, box.height() / 2.0);
    painter.setPen(theme::topBarText);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

// --- view changes ----------------------------------------------------------

void MapView::resizeEvent(QResizeEvent *)
{
    if (!m_pyramid)
        return;
    m_viewport.setView(size(), devicePixelRatioF());
    requestTiles();
}

void MapView::showEvent(QShowEvent *)
{
    if (!m_pyramid)
        return;
    m_viewport.setView(size(), devicePixelRatioF());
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

void MapView::zoomTo(qreal scale, QPointF at)
{
    if (!m_pyramid)
        return;
    m_viewport.zoomTo(scale, at);
    viewChanged(true);
}

void MapView::resetView()
{
    m_viewport.reset();
    viewChanged(true);
}

void MapView::pan(QPointF delta)
{
    if (m_viewport.pan(delta))
        viewChanged(false);
}

void MapView::viewChanged(bool zoomed)
{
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
    const QString description = m_viewport.isDefault()
        ? QStringLiteral("Ajustée à la largeur")
        : QStringLiteral("Zoom %1 %").arg(m_viewport.zoomPercent());
    if (description == accessibleDescription())
        return;
    setAccessibleDescription(description);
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
        if (notches != 0)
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
    if (event->button() != Qt::LeftButton || !m_pyramid) {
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
    if (!m_pyramid) {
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
            zoomBy(zoomStep, centre);
            return;
        }
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        if (plainOrCtrl) {
            zoomBy(1.0 / zoomStep, centre);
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
