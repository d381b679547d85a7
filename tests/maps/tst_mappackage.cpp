// The map package on disk, as the portal finds it beside its executable:
// damaged, truncated, replaced or missing, even while in use, it leaves the
// maps it no longer holds intact empty with a warning, serves the others, and
// never takes the process down. The test runs from a folder of its own, where
// it writes each package under test.

#include "maps/MapImageLoader.h"
#include "maps/MapPackage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace koriv;

namespace {

// Taken from the index, so it follows whichever map the package puts first. This runs during
// static initialisation, before main().
const QString firstMap = QString::fromUtf16(builtMapPackageIndex().entries.front().assetPath);
const QString smallMap = QStringLiteral("images/carteKTVS-LSV-KLMBA-QNS.png");
const QString otherMap = QStringLiteral("images/carteKTVS-YS.png");

// The reference points into the built index. An unknown path ends the run through qFatal, since no
// offset could be given for it.
const MapPackageEntry &entryOf(const QString &assetPath)
{
    for (const MapPackageEntry &entry : builtMapPackageIndex().entries) {
        if (assetPath == entry.assetPath)
            return entry;
    }
    qFatal("no %s in the package", qPrintable(assetPath));
}

QByteArray randomBytes(qsizetype count, quint32 seed)
{
    // A fixed seed yields the same bytes on each run, so a failing row can be repeated.
    QRandomGenerator random(seed);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Works on its own copy, so the caller's package stays intact. The bytes have to fit between `at`
// and the end: then the length is unchanged and the damage cannot be noticed by size.
QByteArray overwritten(QByteArray package, qsizetype at, const QByteArray &bytes)
{
    package.replace(at, bytes.size(), bytes);
    return package;
}

// As `cp` does: the same file, truncated and written again.
bool writeInPlace(const QString &path, const QByteArray &content)
{
    // A missing file is created, which lets init() bring the package back after it was removed.
    // The file is closed on return, so the content is flushed before a loader opens it.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Decodes `assetPath` with a loader of its own, from the installed package.
bool decodes(const QString &assetPath)
{
    MapImageLoader loader;
    QObject requester;
    // Both spies are attached before the request, so neither outcome can slip by unseen.
    QSignalSpy decoded(&loader, &MapImageLoader::decoded);
    QSignalSpy failed(&loader, &MapImageLoader::failed);
    loader.request(assetPath, 320, 1.0, &requester);
    // The wait ends at the first signal of either kind. A timeout also yields false, so tests that
    // expect a failure pair this with expectWarning() to pin down the cause.
    return QTest::qWaitFor([&] { return decoded.count() + failed.count() > 0; }, 30000)
        && decoded.count() == 1 && failed.isEmpty();
}

void expectWarning(const QString &assetPath, const QString &reason)
{
    // Has to be called before the decode that warns. QTest swallows one matching message and fails
    // the test if none comes. Path and reason are escaped because a path holds dots, which a
    // pattern would read as any character.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load map.*" + QRegularExpression::escape(assetPath)
                                                          + ".*" + QRegularExpression::escape(reason)));
}

} // namespace

class TestMapPackage : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls initTestCase() once before the tests, init() before each row and
    // cleanupTestCase() at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void damagedPackageLeavesItsMapsEmpty_data();
    void damagedPackageLeavesItsMapsEmpty();
    void packageReplacedInUse_data();
    void packageReplacedInUse();

private:
    // The intact package, read once. Rows derive their damaged copies from it and init() restores
    // the file from it, so it must stay unchanged after initTestCase().
    QByteArray m_built;
    QString m_path;
};

void TestMapPackage::initTestCase()
{
    QFile file(QStringLiteral(KORIV_MAP_PACKAGE_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    m_built = file.readAll();
    // The offsets used to place damage come from the index, so the file has to be the one the
    // index describes.
    QCOMPARE(m_built.size(), builtMapPackageIndex().size);
    m_path = MapPackage::installed().path();
    // init() overwrites the file at this path and cleanupTestCase() deletes it, so it must lie in
    // the test's own folder.
    QCOMPARE(QFileInfo(m_path).absolutePath(), QCoreApplication::applicationDirPath());
}

void TestMapPackage::init()
{
    // Restores the file for each row, so the damage of one does not carry over into the next.
    QVERIFY(writeInPlace(m_path, m_built));
}

void TestMapPackage::cleanupTestCase()
{
    QFile::remove(m_path);
}

void TestMapPackage::damagedPackageLeavesItsMapsEmpty_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("lostMap");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("servedMap");  // empty: none is

    const QByteArray built = m_built;
    const MapPackageEntry &small = entryOf(smallMap);
    // The middle of the map's own bytes, well inside its entry, so the other maps are untouched.
    const qsizetype flipAt = small.offset + small.size / 2;

    QTest::newRow("64 random bytes in the first map")
            << true << overwritten(built, entryOf(firstMap).offset, randomBytes(64, 1))
            << firstMap << "is damaged" << otherMap;
    // XOR with 1 changes the byte whatever its value, and the smallest possible damage must still
    // be noticed.
    QTest::newRow("one bit flipped in a map")
            << true << overwritten(built, flipAt, QByteArray(1, char(built[flipAt] ^ 0x01)))
            << smallMap << "is damaged" << otherMap;
    // The length is right, so a size check passes and the content itself has to give the damage
    // away.
    QTest::newRow("random bytes of the same size")
            << true << randomBytes(built.size(), 2) << smallMap << "is damaged" << QString();
    QTest::newRow("truncated to half")
            << true << built.left(built.size() / 2) << smallMap << "bytes where" << QString();
    QTest::newRow("empty") << true << QByteArray() << smallMap << "bytes where" << QString();
    // The original bytes are all there, yet the package is refused: its size must match exactly,
    // not merely suffice.
    QTest::newRow("one byte appended") << true << built + 'x' << smallMap << "bytes where" << QString();
    QTest::newRow("missing") << false << QByteArray() << smallMap << "cannot open" << QString();
}

void TestMapPackage::damagedPackageLeavesItsMapsEmpty()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(QString, lostMap);
    QFETCH(QString, reason);
    QFETCH(QString, servedMap);
    QVERIFY(exists ? writeInPlace(m_path, content) : QFile::remove(m_path));

    expectWarning(lostMap, reason);
    QVERIFY(!decodes(lostMap));
    // The damage is confined to one map, so another must still decode after the failure.
    if (!servedMap.isEmpty())
        QVERIFY(decodes(servedMap));
}

void TestMapPackage::packageReplacedInUse_data()
{
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("reason");  // empty: still served

    QTest::newRow("truncated in place") << m_built.left(1024) << "bytes where";
    QTest::newRow("emptied in place") << QByteArray() << "bytes where";
    QTest::newRow("random bytes of the same size") << randomBytes(m_built.size(), 3) << "is damaged";
    QTest::newRow("the same package again") << m_built << QString();
}

void TestMapPackage::packageReplacedInUse()
{
    QFETCH(QByteArray, replacement);
    QFETCH(QString, reason);
    // Decoding once puts the package in use before its file changes underneath.
    QVERIFY(decodes(smallMap));

    QVERIFY(writeInPlace(m_path, replacement));
    if (!reason.isEmpty())
        expectWarning(otherMap, reason);
    // A different map from the one just decoded, so the result does not rest on what was read for
    // that one. An empty reason expects success, any other expects failure.
    QCOMPARE(decodes(otherMap), reason.isEmpty());

    // Put back, the package serves again without a restart.
    QVERIFY(writeInPlace(m_path, m_built));
    QVERIFY(decodes(otherMap));
}

QTEST_MAIN(TestMapPackage)
#include "tst_mappackage.moc"
