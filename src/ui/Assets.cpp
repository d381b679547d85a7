#include "Assets.h"

#include <QImageReader>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAssets, "koriv.assets")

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
    // QImageReader refuses, from the header, an image over its allocation limit.
    QImageReader reader(fileName);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcAssets) << "cannot load" << fileName << ":" << reader.errorString();
        return {};
    }
    return QPixmap::fromImage(std::move(image));
}

} // namespace koriv
