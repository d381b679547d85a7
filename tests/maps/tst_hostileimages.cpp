// Damaged and hostile image files where a map or a tile logo is expected:
// each is refused with a warning, leaves its page or tile without an image,
// allocates nothing large, and the application carries on.

#include "app/KorivPortal.h"
#include "support/PortalTestKit.h"
#include "maps/Carte.h"
#include "portal/Tile.h"
#include "ui/Assets.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <optional>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

using namespace koriv;

namespace {

constexpr qint64 mib = 1024 * 1024;

// Works bit by bit, lowest bit first, giving the CRC-32 that PNG prescribes. Inside the loop, 0u -
// (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is mixed in
// only for a set bit.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (char byte : data) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise widen to
        // 0xffffff89 and disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Lays out length, type, data and CRC in PNG's order. The length counts the data alone, while the
// CRC covers type and data; empty data, as for IEND, gives a chunk of 12 bytes.
QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

const QByteArray signature("\x89PNG\r\n\x1a\n", 8);

// A PNG that declares `width` x `height` RGB pixels and holds one row of them.
QByteArray declaring(quint32 width, quint32 height)
{
    QByteArray header = bigEndian(width) + bigEndian(height);
    // The explicit 5 keeps the zero bytes, at the first of which a plain string would end.
    header += QByteArray("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    // One filter byte and 16 pixels of 3 bytes, 49 in all, whatever width is declared: the file
    // stays tiny however large it claims to be.
    const QByteArray row(1 + 3 * 16, '\0');
    const QByteArray zlib = qCompress(row).mid(4);   // without Qt's length prefix
    return signature + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

QByteArray validPng()
{
    QImage image(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 ^ y * 13, y * 3, x ^ y));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png;
}

// The CRC of the first chunk of `type` altered.
QByteArray withBadCrc(QByteArray png, const char *type)
{
    // The length sits in the four bytes before the type, the CRC right after the data. For IHDR,
    // at is 12 and length 13, so byte 29 changes. The type must occur in png.
    const qsizetype at = png.indexOf(type);
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at - 4);
    png[at + 4 + length] = char(png[at + 4 + length] ^ 0x5a);
    return png;
}

// The most memory the process has had resident so far.
qint64 peakResidentBytes()
{
#if defined(Q_OS_WIN)
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        qFatal("GetProcessMemoryInfo failed");
    return qint64(counters.PeakWorkingSetSize);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Kilobytes on Linux, bytes on macOS.
#if defined(Q_OS_MACOS)
    return qint64(usage.ru_maxrss);
#else
    return qint64(usage.ru_maxrss) * 1024;
#endif
#endif
}

} // namespace

class TestHostileImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tileShowsNoLogo_data();
    void tileShowsNoLogo();

private:
    void addRows();
    QString writeFixture(const QByteArray &content);

    QTemporaryDir m_dir;
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
    QString m_title;
    QString m_path;
    std::unique_ptr<KtvsCardData> m_card;  // outlives the page that refers to it
};

void TestHostileImages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("images")));
}

void TestHostileImages::init()
{
    // emplace() destroys the portal of the previous row, whose window cleanup() has already taken
    // down.
    m_window = createMainWindow(m_portal.emplace().build());
    QVERIFY(showWithBody(m_window.get(), {800, 600}));
}

void TestHostileImages::cleanup()
{
    m_window.reset();
}

void TestHostileImages::addRows()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("mapReason");  // what the map's warning gives as the cause

    const QByteArray png = validPng();
    QByteArray wrongSignature = png;
    wrongSignature[1] = 'Q';
    QTest::newRow("truncated in the pixel data") << png.left(png.size() / 2) << QString();
    // Signature (8 bytes) and IHDR chunk (25) end at byte 33, so the cut falls 7 bytes into the
    // next chunk.
    QTest::newRow("truncated after the header") << png.left(40) << QString();
    QTest::newRow("wrong signature") << wrongSignature << QString();
    QTest::newRow("bad CRC in the header") << withBadCrc(png, "IHDR") << QString();
    QTest::newRow("bad CRC in the pixel data") << withBadCrc(png, "IDAT") << QString();
    QTest::newRow("declares 100,000 x 100,000") << declaring(100000, 100000) << QStringLiteral("too large");
    QTest::newRow("declares 20,000 x 10 (too wide)") << declaring(20000, 10) << QStringLiteral("too large");
    QTest::newRow("zero size") << declaring(0, 0) << QString();
    QTest::newRow("zero width") << declaring(0, 50) << QString();
}

QString TestHostileImages::writeFixture(const QByteArray &content)
{
    // Each run of other characters, capitals among them, becomes one dash: "bad CRC in the header"
    // gives images/bad-in-the-header.png.
    const QString assetPath = QStringLiteral("images/%1.png")
                                  .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z0-9]+"), "-"));
    QFile file(m_dir.filePath(assetPath));
    // Empty on failure, which the caller checks; on success the file is closed, and so flushed,
    // when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return assetPath;
}

void TestHostileImages::tileShowsNoLogo_data()
{
    addRows();
}

void TestHostileImages::tileShowsNoLogo()
{
    QFETCH(QByteArray, content);

    const QString path = writeFixture(content);
    QVERIFY(!path.isEmpty());
    const QString file = m_dir.filePath(path);
    // Announced before the load, because Qt Test also fails the test if the message never comes.
    // The path is escaped since its dots would match any character.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load.*" + QRegularExpression::escape(file)));
    // The peak never falls, so the later difference is how far the load raised it.
    const qint64 peakBefore = peakResidentBytes();
    const QPixmap logo = loadImageFile(file);
    QVERIFY(logo.isNull());
    QVERIFY(peakResidentBytes() - peakBefore < 64 * mib);

    int runs = 0;
    // The null logo goes into a tile all the same: it must show no image and still run its action
    // once when clicked.
    Tile tile(QStringLiteral("Logo piégé"), logo, [&runs] {
        ++runs;
        return QtFuture::makeReadyFuture();
    });
    tile.resize(200, 200);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QVERIFY(tile.tapArea()->imageRect().isEmpty());
    QTest::mouseClick(tile.tapArea(), Qt::LeftButton, {}, tile.tapArea()->rect().center());
    QCOMPARE(runs, 1);
}

QTEST_MAIN(TestHostileImages)
#include "tst_hostileimages.moc"
