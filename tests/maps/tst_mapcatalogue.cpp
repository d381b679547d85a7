/*
 * Checks that mapEntry() throws std::out_of_range for an index on either side of the catalogue and
 * gives the catalogue's own last entry for the last valid one.
 */
#include "catalogue/MapCatalogue.h"

#include <QTest>

#include <stdexcept>

using namespace koriv;

class TestMapCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void indexOutsideTheCatalogueIsRefused_data();
    void indexOutsideTheCatalogueIsRefused();
};

void TestMapCatalogue::indexOutsideTheCatalogueIsRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("before the first") << -1;
    // Valid indexes run from 0 to mapCount - 1, so mapCount is the first refused.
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
