#include "Assets.h"

#include "UiLog.h"

#include <QImageReader>

namespace koriv {

QString assetResourcePath(QStringView assetPath)
{
    return QStringLiteral(":/").append(assetPath);
}

QPixmap loadAssetPixmap(QStringView assetPath)
{
    return loadImageFile(assetResourcePath(assetPath));
}

QPixmap loadImageFile(const QString &fileName)
{
    // Every packaged image is a PNG: naming the format, with detection off,
    // lets Qt use its built-in decoder without loading each image plugin to
    // ask whether it knows the file. QImageReader refuses, from the header, an
    // image over its allocation limit.
    QImageReader reader(fileName, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcAssets) << "cannot load" << fileName << ":" << reader.errorString();
        return {};
    }
    return QPixmap::fromImage(std::move(image));
}

} // namespace koriv
