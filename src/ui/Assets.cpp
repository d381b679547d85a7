#include "Assets.h"

#include "PredecodedImage.h"
#include "UiLog.h"

#include <QResource>

#include <QImageReader>

namespace koriv {

QString assetResourcePath(QStringView assetPath)
{
    return QStringLiteral(":/").append(assetPath);
}

QPixmap loadAssetPixmap(QStringView assetPath)
{
    const QResource predecoded(predecodedResourcePath(assetPath));
    if (!predecoded.isValid())
        return loadImageFile(assetResourcePath(assetPath));
    QImage image;
    if (predecoded.compressionAlgorithm() == QResource::NoCompression) {
        // The bytes lie in the program itself for the whole run: the pixmap
        // draws from them where they are.
        image = viewPredecodedImage({predecoded.data(), predecoded.size()});
    } else {
        const QByteArray bytes = predecoded.uncompressedData();
        image = viewPredecodedImage(bytes).copy();
    }
    if (image.isNull()) {
        qCWarning(lcAssets) << "cannot load" << predecoded.fileName() << ": not a pre-decoded image";
        return {};
    }
    return QPixmap::fromImage(image);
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
