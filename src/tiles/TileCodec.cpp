#include "TileCodec.h"

#include "TileMemory.h"

#include <QtEndian>

#include <libdeflate.h>

#include <memory>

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
    if (expected.isEmpty() || declared != expectedLength) {
        *error = QStringLiteral("declares %1 bytes of pixels where %2 x %3 pixels (%4 bytes) were expected")
                         .arg(declared).arg(expected.width()).arg(expected.height()).arg(expectedLength);
        return {};
    }
    if (expectedLength > memory.blockBytes()) {
        *error = QStringLiteral("is larger than a tile (%1 x %2 pixels)").arg(expected.width()).arg(expected.height());
        return {};
    }
    // A decompressor is a few kilobytes, made in a fraction of a microsecond:
    // one for each tile keeps decoding free of shared state.
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
            libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    uchar *pixels = inflater ? memory.take() : nullptr;
    if (!pixels) {
        *error = QStringLiteral("cannot be decoded: out of memory");
        return {};
    }
    // Inflated straight into the image's memory. libdeflate reads the zlib
    // stream that qCompress() wrote about three times as fast as zlib, checks
    // its Adler-32 and, asked for exactly the declared length, refuses a
    // stream that gives more or fewer bytes: such a tile is damaged.
    const libdeflate_result result = libdeflate_zlib_decompress(
            inflater.get(), bytes.constData() + formatSize + lengthSize,
            size_t(bytes.size() - formatSize - lengthSize), pixels, size_t(expectedLength), nullptr);
    if (result != LIBDEFLATE_SUCCESS) {
        memory.giveBack(pixels);
        *error = QStringLiteral("cannot be decoded: its pixels are damaged or cut short");
        return {};
    }
    // Native order in place: nothing to do on little-endian machines.
    qFromLittleEndian<quint32>(pixels, qsizetype(expected.width()) * expected.height(), pixels);
    return memory.imageOn(pixels, expected, format);
}

} // namespace koriv
