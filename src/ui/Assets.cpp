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
    QImageReader reader(assetResourcePath(assetPath));
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcAssets) << "cannot load" << assetPath << ":" << reader.errorString();
        return {};
    }
    return QPixmap::fromImage(std::move(image));
}

} // namespace koriv
