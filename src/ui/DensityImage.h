#pragma once

#include <QPixmap>
#include <QString>

#include <utility>

namespace koriv {

// A packaged image together with its copy drawn at twice the density
// ("<name>@2x.png"), so that it can be drawn as crisp as the text at any
// device pixel ratio. The double copy is loaded the first time a ratio above
// 1 asks for it; at 100 % only the base image is ever read.
class DensityImage
{
public:
    DensityImage() = default;
    // An image with no double copy: drawn from `base` at every ratio.
    explicit DensityImage(QPixmap base);
    // The packaged image at `assetPath` (see Assets.h), its double copy beside it.
    static DensityImage fromAsset(QStringView assetPath);

    bool isNull() const { return m_base.isNull(); }
    // The size it is laid out at, in device-independent pixels.
    QSizeF size() const { return m_base.deviceIndependentSize(); }
    // The copy to scale from for drawing at `devicePixelRatio`: the base image
    // up to 1, the double copy above it when there is one.
    const QPixmap &sourceFor(qreal devicePixelRatio) const;
    // Rows [first, last) of the base image that hold a visible pixel, as
    // fractions of its height; {0, 0} for a wholly transparent image.
    std::pair<qreal, qreal> visibleRows() const;

private:
    QPixmap m_base;
    QString m_doubleAssetPath;  // empty when there is none to load
    mutable QPixmap m_double;
    mutable bool m_doubleTried = false;
    mutable std::pair<qreal, qreal> m_visibleRows{-1, -1};
};

// "images/x.png" -> "images/x@2x.png".
QString doubleDensityAssetPath(QStringView assetPath);

} // namespace koriv
