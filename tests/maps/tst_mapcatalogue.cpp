#include "maps/MapCatalogue.h"
#include "maps/MapPackage.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

#include <stdexcept>

using namespace koriv;

class TestMapCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void everyMapOfTheCatalogueLoads_data();
    void everyMapOfTheCatalogueLoads();
    void indexOutsideTheCatalogueIsRefused_data();
    void indexOutsideTheCatalogueIsRefused();
};

void TestMapCatalogue::everyMapOfTheCatalogueLoads_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < mapCatalogue.size(); ++i)
        QTest::addRow("%s", mapCatalogue[i].imagePath.toUtf8().constData()) << int(i);
}

void TestMapCatalogue::everyMapOfTheCatalogueLoads()
{
    QFETCH(int, index);
    QString error;
    QByteArray bytes = MapPackage::installed().read(mapCatalogue[index].imagePath, &error);
    QVERIFY2(!bytes.isNull(), qPrintable(error));
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    QVERIFY2(natural.width() > 0 && natural.height() > 0, qPrintable(reader.errorString()));
    // Decodable to the end, read small as the map page reads wide maps.
    reader.setScaledSize(natural.scaled(320, 320, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
}

void TestMapCatalogue::indexOutsideTheCatalogueIsRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("before the first") << -1;
    QTest::newRow("just past the last") << mapCount;
    QTest::newRow("far past") << 1000;
}

void TestMapCatalogue::indexOutsideTheCatalogueIsRefused()
{
    QFETCH(int, index);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, mapEntry(index));
    QCOMPARE(&mapEntry(mapCount - 1), &mapCatalogue[mapCount - 1]);
}

QTEST_MAIN(TestMapCatalogue)
#include "tst_mapcatalogue.moc"
