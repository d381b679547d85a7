#pragma once

#include <QPixmap>
#include <QString>
#include <QStringView>

namespace koriv {

// The Qt resource path of a packaged asset ("images/x.png" -> ":/images/x.png").
QString assetResourcePath(QStringView assetPath);

// Loads a packaged image, from its pre-decoded copy when there is one (see
// PredecodedImage.h); a missing or undecodable one gives a null pixmap and a
// warning on the diagnostic stream.
QPixmap loadAssetPixmap(QStringView assetPath);

// The same for an image file or resource named in full.
QPixmap loadImageFile(const QString &fileName);

} // namespace koriv
