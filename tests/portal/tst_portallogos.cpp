/*
 * Compares each shipped tile logo with its PNG and checks which byte strings the reader of the
 * pre-decoded format accepts. Each test has a _data function that fills its rows, and QTest runs
 * the test once a row. The logo test loads through the portal's own loader; the other builds its
 * input in memory, byte by byte.
 */
#include "portal/PortalTiles.h"
#include "ui/Assets.h"
#include "ui/DensityImage.h"
#include "ui/PredecodedImage.h"

#include <QImageReader>
#include <QResource>
#include <QTest>

using namespace koriv;

// The tile logos ship pre-decoded, written at build time by tools/predecode:
// each must show exactly the pixels of its PNG in images/, which this test
// carries as its own resources under ":/source/". A pre-decoder that no
// longer decodes or converts as the portal would fails here.
class TestPortalLogos : public QObject
{
    Q_OBJECT

private slots:
    void shippedLogoMatchesItsPng_data();
    void shippedLogoMatchesItsPng();
    void malformedPredecodedBytesGiveNoImage_data();
    void malformedPredecodedBytesGiveNoImage();
};

namespace {

QImage premultiplied(const QImage &image)
{
    // Both sides of a comparison pass through here, so they differ in content, not in pixel
    // format. A null image stays null, which the check of the PNG relies on.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// "" when equal, else where and how the two first differ.
QString firstDifference(const QImage &shipped, const QImage &source)
{
    // Comes first because the loops run over the source's size and read the same coordinates in
    // the shipped image.
    if (shipped.size() != source.size())
        return QStringLiteral("size %1x%2, the PNG is %3x%4")
            .arg(shipped.width()).arg(shipped.height()).arg(source.width()).arg(source.height());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (shipped.pixel(x, y) != source.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is #%3, the PNG's is #%4")
                    .arg(x).arg(y)
                    .arg(shipped.pixel(x, y), 8, 16, QChar(u'0'))
                    .arg(source.pixel(x, y), 8, 16, QChar(u'0'));
        }
    }
    return {};
}

QByteArray predecodedBytes(quint32 width, quint32 height, qsizetype pixelBytes)
{
    // The header is 16 bytes: an 8-byte tag, then width and height, lowest byte first, so 3
    // becomes 03 00 00 00. The count of pixel bytes is separate, so a row can make it disagree
    // with the size.
    QByteArray bytes("KVARGB32");
    for (quint32 value : {width, height}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((value >> shift) & 0xFF));
    }
    return bytes.append(pixelBytes, '\x7f');
}

} // namespace

void TestPortalLogos::shippedLogoMatchesItsPng_data()
{
    QTest::addColumn<QString>("assetPath");
    for (const PortalTile &tile : portalTiles)
        QTest::newRow(tile.label.toUtf8().constData()) << tile.logoPath.toString();
    // The copies drawn on screens scaled above 100 %.
    for (const PortalTile &tile : portalTiles)
        QTest::addRow("%s @2x", tile.label.toUtf8().constData()) << doubleDensityAssetPath(tile.logoPath);
}

void TestPortalLogos::shippedLogoMatchesItsPng()
{
    QFETCH(QString, assetPath);

    const QResource shipped(predecodedResourcePath(assetPath));
    QVERIFY2(shipped.isValid(), "the logo is not shipped pre-decoded");
    QImageReader png(QStringLiteral(":/source/") + assetPath);
    const QImage source = premultiplied(png.read());
    QVERIFY2(!source.isNull(), qPrintable(png.errorString()));

    // As the tile gets it, and as the PNG would have shown.
    const QImage shown = premultiplied(loadAssetPixmap(assetPath).toImage());
    const QString difference = firstDifference(shown, source);
    QVERIFY2(difference.isEmpty(), qPrintable(difference + QStringLiteral(": tools/predecode no longer writes what the PNG shows")));
}

void TestPortalLogos::malformedPredecodedBytesGiveNoImage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    // 16 header bytes and 24 pixel bytes make 40; rows below cut this to 39, 16 or 12, or extend
    // it to 41.
    const QByteArray whole = predecodedBytes(3, 2, 3 * 2 * 4);
    QTest::newRow("whole 3x2 image") << whole << true;
    QTest::newRow("last pixel cut short") << whole.chopped(1) << false;
    QTest::newRow("one byte too many") << whole + '\0' << false;
    QTest::newRow("header only") << whole.left(16) << false;
    QTest::newRow("header cut short") << whole.left(12) << false;
    QTest::newRow("another format") << QByteArray(whole).replace(0, 8, "KVRGB888") << false;
    QTest::newRow("no width") << predecodedBytes(0, 2, 0) << false;
    // One line would take 0x40000000 * 4 = 2^32 bytes, which is 0 in 32 bits: a size worked out
    // that way would match the absent pixel data.
    QTest::newRow("wider than any image it holds") << predecodedBytes(0x40000000, 4, 0) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestPortalLogos::malformedPredecodedBytesGiveNoImage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);

    const QImage image = viewPredecodedImage(bytes);
    QCOMPARE(!image.isNull(), valid);
    if (valid) {
        QCOMPARE(image.size(), QSize(3, 2));
        // The last pixel, bytes 20 to 23 of the 24. Its bytes are all 0x7f, so byte order does not
        // matter.
        QCOMPARE(image.pixel(2, 1), 0x7f7f7f7fu);
    }
}

QTEST_MAIN(TestPortalLogos)
#include "tst_portallogos.moc"
