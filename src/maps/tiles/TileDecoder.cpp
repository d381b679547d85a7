/*
 * Turns PNG bytes into an image, checking the size once from the header and again on the decoded
 * result.
 */
#include "TileDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace koriv {

QImage decodeTile(const QByteArray &bytes, QSize expected, QString *error)
{
    QByteArray data = bytes;  // QBuffer wants a modifiable array; this shares the bytes
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize declared = reader.size();
    // A header that cannot be read gives an invalid size, -1 x -1, so it ends here too; `error`
    // must point to a string.
    if (declared != expected) {
        *error = QStringLiteral("declares %1 x %2 pixels where %3 x %4 were expected")
                         .arg(declared.width()).arg(declared.height()).arg(expected.width()).arg(expected.height());
        return {};
    }
    QImage image;
    if (!reader.read(&image) || image.size() != expected) {
        *error = QStringLiteral("cannot be decoded: %1").arg(reader.errorString());
        return {};
    }
    return image;
}

} // namespace koriv
