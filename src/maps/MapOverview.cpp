#include "MapOverview.h"

#include "ui/FocusRing.h"
#include "ui/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace koriv {

namespace {

constexpr int longestSide = 180;  // logical pixels, the frame left out
constexpr int frame = 3;

// The overview's colours, read from the theme here only.
struct Colours
{
    QColor frame;
    QColor inView;
    QColor ring;
    QColor empty;
    QColor edge;
};

Colours colours()
{
    const Theme &t = Theme::current();
    // In a contrast theme the frame takes the text's colour, which stands out
    // from the page and the map alike.
    return {t.system ? t.topBarText : t.topBar, t.ringBand, t.ringBand, t.page, t.ringEdge};
}

// Whether `rect` at `ratio` starts and ends on device pixels, where a copy
// scaled apart is drawn exactly as the painter would scale it in place.
bool onDevicePixels(const QRectF &rect, qreal ratio)
{
    const auto whole = [ratio](qreal v) { return qAbs(v * ratio - qRound(v * ratio)) < 1e-6; };
    return whole(rect.left()) && whole(rect.top()) && whole(rect.width()) && whole(rect.height());
}

} // namespace

MapOverview::MapOverview(QSize natural, Picture picture, QWidget *parent)
    : QWidget(parent)
    , m_natural(natural)
    , m_picture(std::move(picture))
{
    setAccessibleName(QStringLiteral("Vue d'ensemble de la carte"));
    setAccessibleDescription(QStringLiteral("Les flèches déplacent la partie visible"));
    // Reached with Tab; a click leaves the keys with the map.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Every pixel is painted: nothing below is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(FocusRing::instance(), &FocusRing::changed, this, [this](QWidget *widget) {
        if (widget == this)
            update();
    });
    resize(sizeHint());
}

QSize MapOverview::sizeHint() const
{
    if (m_natural.isEmpty())
        return {};
    const QSize inside = m_natural.scaled(longestSide, longestSide, Qt::KeepAspectRatio);
    return inside.expandedTo({1, 1}) + QSize(2 * frame, 2 * frame);
}

void MapOverview::setVisibleMapRect(const QRectF &visible)
{
    if (visible == m_visible)
        return;
    const QRect before = outlineBounds();
    m_visible = visible;
    // The map view scrolls around the overview, never over it: only the
    // outline moves, the picture around it stays as drawn.
    update(QRegion(before) + outlineBounds());
}

QRect MapOverview::outlineBounds() const
{
    if (m_visible.isEmpty())
        return {};
    // The outer line is 4 pixels wide, centred a pixel inside the outline.
    return outlineRect().toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
}

QRectF MapOverview::outlineRect() const
{
    const QRectF picture = pictureRect();
    return QRectF(toOverview(m_visible.topLeft()), toOverview(m_visible.bottomRight())).intersected(picture);
}

const QPixmap &MapOverview::scaledPicture(const QImage &image, QSize size)
{
    const qreal ratio = devicePixelRatioF();
    if (m_scaled.isNull() || m_scaledKey != image.cacheKey() || m_scaledSize != size
        || !qFuzzyCompare(m_scaledRatio, ratio)) {
        // Scaled once, as the painter would draw it, into device pixels.
        m_scaled = QPixmap(size * ratio);
        m_scaled.setDevicePixelRatio(ratio);
        m_scaled.fill(Qt::transparent);
        QPainter painter(&m_scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(), QSizeF(size)), image);
        m_scaledKey = image.cacheKey();
        m_scaledSize = size;
        m_scaledRatio = ratio;
    }
    return m_scaled;
}

QRectF MapOverview::pictureRect() const
{
    return QRectF(rect()).adjusted(frame, frame, -frame, -frame);
}

QPointF MapOverview::toOverview(QPointF mapPoint) const
{
    const QRectF picture = pictureRect();
    return {picture.left() + mapPoint.x() * picture.width() / m_natural.width(),
            picture.top() + mapPoint.y() * picture.height() / m_natural.height()};
}

QPointF MapOverview::toMap(QPointF overviewPoint) const
{
    const QRectF picture = pictureRect();
    return {(overviewPoint.x() - picture.left()) * m_natural.width() / picture.width(),
            (overviewPoint.y() - picture.top()) * m_natural.height() / picture.height()};
}

void MapOverview::paintEvent(QPaintEvent *)
{
    const Colours c = colours();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), FocusRing::shows(this) ? c.ring : c.frame);
    const QRectF picture = pictureRect();
    const QImage image = m_picture ? m_picture() : QImage();
    if (image.isNull())
        painter.fillRect(picture, c.empty);
    else if (onDevicePixels(picture, devicePixelRatioF()))
        painter.drawPixmap(picture.topLeft(), scaledPicture(image, picture.size().toSize()));
    else
        painter.drawImage(picture, image);  // a copy would land between device pixels
    if (m_visible.isEmpty())
        return;
    const QRectF inView = outlineRect();
    QColor fill = c.inView;
    fill.setAlpha(0x40);
    // The outline as the focus ring is drawn: a band with a thin line each
    // side, so that it stands out from any part of the map it lies on.
    const QRectF outline = inView.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(c.edge, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    painter.setPen(QPen(c.inView, 2));
    painter.setBrush(fill);
    painter.drawRect(outline);
}

void MapOverview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    emit centreRequested(toMap(event->position()));
}

void MapOverview::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        emit centreRequested(toMap(event->position()));
}

void MapOverview::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void MapOverview::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier || m_visible.isEmpty()) {
        event->ignore();
        return;
    }
    const QPointF step(m_natural.width() / 10.0, m_natural.height() / 10.0);
    QPointF centre = m_visible.center();
    switch (event->key()) {
    case Qt::Key_Left: centre.rx() -= step.x(); break;
    case Qt::Key_Right: centre.rx() += step.x(); break;
    case Qt::Key_Up: centre.ry() -= step.y(); break;
    case Qt::Key_Down: centre.ry() += step.y(); break;
    case Qt::Key_Home: centre.ry() = 0; break;
    case Qt::Key_End: centre.ry() = m_natural.height(); break;
    default:
        event->ignore();
        return;
    }
    emit centreRequested(centre);
}

} // namespace koriv
