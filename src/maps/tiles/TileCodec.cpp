/*
 * Packs an image's pixels into a tile's bytes and unpacks them. A tile is one byte for the pixel
 * format, then what qCompress gives: a 4-byte big-endian length and a zlib stream of 32-bit
 * little-endian pixels, row after row. decodeTile() checks that header against the size its caller
 * expects before it takes a block of memory, and on failure returns a null image with the reason
 * in *error.
 */
#include "TileCodec.h"

#include "TileMemory.h"

#include <QtEndian>

#include <zlib.h>

namespace koriv {

namespace {

constexpr char opaque = 'O';
constexpr char premultiplied = 'P';
constexpr qsizetype formatSize = 1;
constexpr qsizetype lengthSize = 4;  // qCompress's length of the pixels

} // namespace

QByteArray encodeTile(const QImage &tile)
{
    const bool alpha = tile.hasAlphaChannel();
    const QImage pixels = tile.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QByteArray words(qsizetype(pixels.width()) * pixels.height() * 4, Qt::Uninitialized);
    for (int y = 0; y < pixels.height(); ++y) {
        qToLittleEndian<quint32>(pixels.constScanLine(y), pixels.width(),
                                 words.data() + qsizetype(y) * pixels.width() * 4);
    }
    // For a tile of 256 x 256 pixels the length is 256 * 256 * 4 = 262144, stored as the bytes 0,
    // 4, 0, 0.
    return (alpha ? premultiplied : opaque) + qCompress(words);
}

QImage decodeTile(const QByteArray &bytes, QSize expected, TileMemory &memory, QString *error)
{
    if (bytes.size() < formatSize + lengthSize) {
        *error = QStringLiteral("is too short to be a tile (%1 bytes)").arg(bytes.size());
        return {};
    }
    QImage::Format format;
    switch (bytes.at(0)) {
    case opaque: format = QImage::Format_RGB32; break;
    case premultiplied: format = QImage::Format_ARGB32_Premultiplied; break;
    default:
        *error = QStringLiteral("has no known pixel format (byte %1)").arg(quint8(bytes.at(0)));
        return {};
    }
    const qint64 expectedLength = qint64(expected.width()) * expected.height() * 4;
    const quint32 declared = qFromBigEndian<quint32>(bytes.constData() + formatSize);
    // An empty size is refused separately, since a declared length of 0 could equal its own.
    if (expected.isEmpty() || declared != expectedLength) {
        *error = QStringLiteral("declares %1 bytes of pixels where %2 x %3 pixels (%4 bytes) were expected")
                         .arg(declared).arg(expected.width()).arg(expected.height()).arg(expectedLength);
        return {};
    }
    // Checked before inflating, because uncompress may write up to expectedLength bytes into the
    // block.
    if (expectedLength > memory.blockBytes()) {
        *error = QStringLiteral("is larger than a tile (%1 x %2 pixels)").arg(expected.width()).arg(expected.height());
        return {};
    }
    uchar *pixels = memory.take();
    if (!pixels) {
        *error = QStringLiteral("cannot be decoded: out of memory");
        return {};
    }
    // Inflated straight into the image's memory; a stream that would give
    // more or fewer bytes than declared is damaged.
    uLongf inflated = uLongf(expectedLength);
    const int result = uncompress(pixels, &inflated,
                                  reinterpret_cast<const Bytef *>(bytes.constData()) + formatSize + lengthSize,
                                  uLong(bytes.size() - formatSize - lengthSize));
    // A stream that is too short can still end with Z_OK, so the number of bytes written, which
    // uncompress leaves in inflated, is compared too. The block goes back here because no image
    // will be made on it.
    if (result != Z_OK || qint64(inflated) != expectedLength) {
        memory.giveBack(pixels);
        *error = QStringLiteral("cannot be decoded: its pixels are damaged or cut short");
        return {};
    }
    // Native order in place: nothing to do on little-endian machines.
    qFromLittleEndian<quint32>(pixels, qsizetype(expected.width()) * expected.height(), pixels);
    return memory.imageOn(pixels, expected, format);
}

} // namespace koriv
