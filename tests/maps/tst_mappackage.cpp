// The map package read from disk: a damaged, truncated or foreign package is
// refused before anything reads its index, and one replaced on disk while in
// use goes on serving the maps from the copy checked at first use. Either way
// the maps decode or fail with a warning; the process never goes down.

#include "maps/MapImageLoader.h"
#include "maps/MapPackage.h"
#include "maps/MapPackageDigest.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace koriv;

namespace {

const QString smallMap = QStringLiteral("images/carteKTVS-LSV-KLMBA-QNS.png");
const QString otherMap = QStringLiteral("images/carteKTVS-YS.png");

// The rcc header: "qres", then big-endian version, tree, data and names offsets.
quint32 headerField(const QByteArray &rcc, int index)
{
    return qFromBigEndian<quint32>(rcc.constData() + 4 + 4 * index);
}

QByteArray randomBytes(qsizetype count, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

QByteArray overwritten(QByteArray rcc, qsizetype at, const QByteArray &bytes)
{
    rcc.replace(at, bytes.size(), bytes);
    return rcc;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

class TestMapPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void builtPackageServesTheMaps();
    void damagedPackageIsRefused_data();
    void damagedPackageIsRefused();
    void packageReplacedInUseKeepsServing_data();
    void packageReplacedInUseKeepsServing();

private:
    // Decodes `assetPath` from ":/" with a loader of its own; true when it decoded.
    bool decodes(const QString &assetPath);
    std::unique_ptr<MapPackage> load(const QString &path, QString *error);

    QTemporaryDir m_dir;
    QByteArray m_built;
};

void TestMapPackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(QStringLiteral(KORIV_MAP_PACKAGE_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    m_built = file.readAll();
    QVERIFY(m_built.startsWith("qres"));
}

std::unique_ptr<MapPackage> TestMapPackage::load(const QString &path, QString *error)
{
    return MapPackage::load(path, builtMapPackageSize, QByteArray(builtMapPackageSha256), error);
}

bool TestMapPackage::decodes(const QString &assetPath)
{
    MapImageLoader loader;
    QObject requester;
    QSignalSpy decoded(&loader, &MapImageLoader::decoded);
    QSignalSpy failed(&loader, &MapImageLoader::failed);
    loader.request(assetPath, 320, 1.0, &requester);
    if (!QTest::qWaitFor([&] { return decoded.count() + failed.count() > 0; }, 30000))
        return false;
    return decoded.count() == 1 && failed.isEmpty();
}

void TestMapPackage::builtPackageServesTheMaps()
{
    const QString path = m_dir.filePath(QStringLiteral("built.rcc"));
    QVERIFY(writeFile(path, m_built));
    QString error;
    const auto package = load(path, &error);
    QVERIFY2(package, qPrintable(error));
    QVERIFY(decodes(smallMap));
}

void TestMapPackage::damagedPackageIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    const QByteArray built = m_built;
    const qsizetype tree = headerField(built, 1);
    const qsizetype names = headerField(built, 3);
    const QByteArray flippedInAMap = overwritten(built, built.size() / 2,
                                                 QByteArray(1, char(built[built.size() / 2] ^ 0x01)));

    QTest::newRow("64 random bytes in the tree")
            << overwritten(built, tree, randomBytes(64, 1)) << "not those of the package";
    QTest::newRow("64 random bytes in the names")
            << overwritten(built, names, randomBytes(64, 2)) << "not those of the package";
    QTest::newRow("valid header, random rest")
            << built.left(24) + randomBytes(built.size() - 24, 3) << "not those of the package";
    QTest::newRow("one bit flipped in a map") << flippedInAMap << "not those of the package";
    QTest::newRow("truncated to half") << built.left(built.size() / 2) << "bytes where";
    QTest::newRow("header only") << built.left(24) << "bytes where";
    QTest::newRow("empty") << QByteArray() << "bytes where";
    QTest::newRow("one byte appended") << built + 'x' << "bytes where";
}

void TestMapPackage::damagedPackageIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(QStringLiteral("damaged.rcc"));
    QVERIFY(writeFile(path, content));

    QString error;
    const auto package = load(path, &error);
    QVERIFY(!package);
    QVERIFY2(error.contains(reason), qPrintable(error));

    // Nothing was registered: the map fails with a warning, and the process lives on.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load map.*" + QRegularExpression::escape(smallMap)));
    QVERIFY(!decodes(smallMap));
}

void TestMapPackage::packageReplacedInUseKeepsServing_data()
{
    QTest::addColumn<QByteArray>("replacement");

    QTest::newRow("truncated in place") << m_built.left(1024);
    QTest::newRow("emptied in place") << QByteArray();
    QTest::newRow("random bytes of the same size") << randomBytes(m_built.size(), 4);
}

void TestMapPackage::packageReplacedInUseKeepsServing()
{
    QFETCH(QByteArray, replacement);
    const QString path = m_dir.filePath(QStringLiteral("in-use.rcc"));
    QVERIFY(writeFile(path, m_built));
    QString error;
    const auto package = load(path, &error);
    QVERIFY2(package, qPrintable(error));
    QVERIFY(decodes(smallMap));

    // As `cp new.rcc koriv-maps.rcc` does: the same file, truncated and rewritten.
    QVERIFY(writeFile(path, replacement));

    QVERIFY(decodes(otherMap));
    QVERIFY(decodes(smallMap));
}

QTEST_MAIN(TestMapPackage)
#include "tst_mappackage.moc"
