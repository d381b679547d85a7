/*
 * Wraps pixels already in memory in a QImage, after checking the header, the size and the
 * alignment; a failed check gives a null image.
 */
#include "PredecodedImage.h"

#include <QtEndian>

namespace koriv {

namespace {

constexpr QByteArrayView magic("KVARGB32");
constexpr qsizetype headerSize = 16;
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the pixels are stored in little-endian order");

} // namespace

QString predecodedResourcePath(QStringView assetPath)
{
    return QStringLiteral(":/predecoded/").append(assetPath);
}

QImage viewPredecodedImage(QByteArrayView bytes)
{
    if (bytes.size() < headerSize || !bytes.startsWith(magic))
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const quint32 width = qFromLittleEndian<quint32>(data + 8);
    const quint32 height = qFromLittleEndian<quint32>(data + 12);
    const uchar *pixels = data + headerSize;
    // The limit on each side keeps width * 4 within an int, and the product is taken in 64 bits.
    // The length must match exactly: 2 x 3 pixels need 16 + 24 = 40 bytes.
    if (width == 0 || height == 0 || width > 0x4000 || height > 0x4000
        || quint64(bytes.size() - headerSize) != quint64(width) * height * 4
        || reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0)
        return {};
    return QImage(pixels, int(width), int(height), int(width) * 4, QImage::Format_ARGB32_Premultiplied);
}

} // namespace koriv
