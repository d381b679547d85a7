/*
 * Pairs a base pixmap with a denser copy, loaded on demand, and measures which rows are visible.
 * Const calls fill the mutable caches, so each result is worked out once.
 */
#include "DensityImage.h"

#include "Assets.h"

#include <QImage>

#include <algorithm>

namespace koriv {

// Without a dot, the suffix goes at the end.
QString doubleDensityAssetPath(QStringView assetPath)
{
    QString path = assetPath.toString();
    const qsizetype dot = path.lastIndexOf(u'.');
    return path.insert(dot < 0 ? path.size() : dot, QStringLiteral("@2x"));
}

DensityImage::DensityImage(QPixmap base)
    : m_base(std::move(base))
{
}

DensityImage DensityImage::fromAsset(QStringView assetPath)
{
    DensityImage image(loadAssetPixmap(assetPath));
    if (!image.isNull())
        image.m_doubleAssetPath = doubleDensityAssetPath(assetPath);
    return image;
}

const QPixmap &DensityImage::sourceFor(qreal devicePixelRatio) const
{
    if (devicePixelRatio <= 1 || m_doubleAssetPath.isEmpty())
        return m_base;
    if (!m_doubleTried) {
        // Set before loading, so that a missing copy is looked for, and warned about, only once. A
        // copy 200 wide over a base of 100 gets ratio 2, and so the same layout size.
        m_doubleTried = true;
        m_double = loadAssetPixmap(m_doubleAssetPath);
        // Laid out at the base image's size: the double copy only adds pixels.
        if (!m_double.isNull())
            m_double.setDevicePixelRatio(qreal(m_double.width()) / m_base.width());
    }
    return m_double.isNull() ? m_base : m_double;
}

std::pair<qreal, qreal> DensityImage::visibleRows() const
{
    // A negative first row means not yet measured.
    if (m_visibleRows.first >= 0 || m_base.isNull())
        return m_base.isNull() ? std::pair<qreal, qreal>{0, 0} : m_visibleRows;
    const QImage image = m_base.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int first = image.height();
    int last = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                first = std::min(first, y);
                last = y + 1;
                break;
            }
        }
    }
    // In an image 40 rows high, visible pixels in rows 10 to 29 give {0.25, 0.75}.
    const qreal h = image.height();
    m_visibleRows = first < last ? std::pair<qreal, qreal>{first / h, last / h} : std::pair<qreal, qreal>{0, 0};
    return m_visibleRows;
}

} // namespace koriv
