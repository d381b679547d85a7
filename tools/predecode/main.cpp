// Writes each PNG given as the pixels the portal draws: the layout read by
// src/ui/PredecodedImage.h, as OUTPUT_DIRECTORY/<name>.argb32.
//
//   predecode OUTPUT_DIRECTORY PNG...

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <cstdio>

namespace {

// The result is an 8-byte tag, width, height, then rows from the top, 4 bytes a pixel: 2 by 3
// pixels give 16 + 24 = 40 bytes. Rows are read as quint32, so the image must already be in a
// 32-bit format.
QByteArray encode(const QImage &premultiplied)
{
    QByteArray bytes("KVARGB32");
    const auto appendLittleEndian = [&bytes](quint32 value) {
        char le[4];
        // Fixes the byte order, so the output is the same whatever the host's endianness.
        qToLittleEndian(value, le);
        bytes.append(le, 4);
    };
    appendLittleEndian(quint32(premultiplied.width()));
    appendLittleEndian(quint32(premultiplied.height()));
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            appendLittleEndian(row[x]);
    }
    return bytes;
}

bool predecode(const QString &png, const QString &outputDirectory)
{
    // Decoded as the portal decodes PNGs, then converted as QPixmap converts
    // an image with alpha for drawing.
    QImageReader reader(png, QByteArrayLiteral("png"));
    // Without this, Qt could fall back on the content and accept another format under a PNG name.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(png), qPrintable(reader.errorString()));
        return false;
    }
    // Only the last suffix is dropped: a.b.png becomes a.b.argb32.
    const QString output = outputDirectory + u'/' + QFileInfo(png).completeBaseName() + QStringLiteral(".argb32");
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(encode(image.convertToFormat(QImage::Format_ARGB32_Premultiplied))) < 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(output), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY PNG...\n", argv[0]);
        return 2;
    }
    bool ok = true;
    // predecode() stands left of && so that it still runs after an earlier failure; swapped, the
    // first failure would skip the remaining files.
    for (int i = 2; i < argc; ++i)
        ok = predecode(QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[1])) && ok;
    return ok ? 0 : 1;
}
