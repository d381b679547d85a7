#include "pngout.h"

#include <QImageWriter>

bool savePng(const QImage& image, const QString& path, QString* error)
{
    // RGB32 has no alpha channel, so the PNG writer emits plain RGB.
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(path, "png");
    writer.setQuality(0);  // quality 0 = strongest zlib compression for PNG
    if (writer.write(rgb))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}
