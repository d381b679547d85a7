#include "MapView.h"

#include "MapImageLoader.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QResizeEvent>

namespace koriv {

namespace {

constexpr int settleMs = 150;

} // namespace

MapView::MapView(const QString &assetPath, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_assetPath(assetPath)
{
    setAccessibleName(title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::pageBackground);
    setPalette(pal);

    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &MapView::requestDecode);
    connect(&MapImageLoader::instance(), &MapImageLoader::decoded, this, [this](const QString &path) {
        if (path == m_assetPath && !m_exact)
            takeCached();
    });
}

QRect MapView::imageRect() const
{
    if (m_pixmap.isNull())
        return {};
    const QSize shown = MapImageLoader::instance().shownSize(m_assetPath, width());
    return {QPoint((width() - shown.width()) / 2, 0), shown};
}

bool MapView::takeCached()
{
    const QPixmap pixmap = MapImageLoader::instance().cached(m_assetPath, width(), devicePixelRatioF());
    if (pixmap.isNull())
        return false;
    m_pixmap = pixmap;
    m_exact = true;
    m_shownOnce = true;
    update();
    return true;
}

void MapView::requestDecode()
{
    MapImageLoader::instance().request(m_assetPath, width(), devicePixelRatioF(), this);
}

void MapView::resizeEvent(QResizeEvent *event)
{
    if (event->oldSize().width() != width())
        refit();
}

void MapView::refit()
{
    m_settle.stop();
    if (takeCached())
        return;
    m_exact = false;
    if (m_shownOnce) {
        // Resizing: the pixmap in hand stands in, scaled while painting, until the size settles.
        m_settle.start();
    } else {
        if (m_pixmap.isNull())
            m_pixmap = MapImageLoader::instance().anySize(m_assetPath);
        requestDecode();
    }
    update();
}

void MapView::paintEvent(QPaintEvent *)
{
    const QRect target = imageRect();
    if (target.isEmpty())
        return;
    QPainter p(this);
    if (m_exact) {
        p.drawPixmap(target.topLeft(), m_pixmap);
        emit mapPainted();
    } else {
        p.drawPixmap(target, m_pixmap);  // fast, unsmoothed stand-in
    }
}

} // namespace koriv
