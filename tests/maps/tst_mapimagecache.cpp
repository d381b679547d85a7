/*
 * Checks a pixmap cache that is keyed by path and exact size and held to a byte budget by dropping
 * the least recently used entries. Budgets and expected totals are counted in units of one 100 x
 * 100 pixmap, so they read as numbers of entries. Each test builds its own cache, and the order of
 * its inserts and finds matters because both decide what is recent.
 */
#include "maps/MapImageCache.h"

#include <QTest>

using namespace koriv;

namespace {

// Four bytes per pixel, so one unit is 40000 bytes.
constexpr qint64 bytesOf100x100 = 100 * 100 * 4;

// With the height left at 100 the cost follows the width: 50 wide is half a unit, 300 wide is
// three.
QPixmap pixmap(int width, int height = 100)
{
    QPixmap p(width, height);
    p.fill(Qt::darkCyan);
    return p;
}

} // namespace

class TestMapImageCache : public QObject
{
    Q_OBJECT

private slots:
    void findsByPathAndExactSize();
    void evictsTheLeastRecentlyUsedOverBudget();
    void keepsAnEntryLargerThanTheBudgetAlone();
    void clearEmptiesIt();
};

void TestMapImageCache::findsByPathAndExactSize()
{
    // Ten units leave ample room, so a miss in this test comes from the key and not from eviction.
    MapImageCache cache(10 * bytesOf100x100);
    cache.insert(QStringLiteral("a.png"), pixmap(100));
    cache.insert(QStringLiteral("a.png"), pixmap(50));
    QCOMPARE(cache.find(QStringLiteral("a.png"), {100, 100}).size(), QSize(100, 100));
    QCOMPARE(cache.find(QStringLiteral("a.png"), {50, 100}).size(), QSize(50, 100));
    QVERIFY(cache.find(QStringLiteral("a.png"), {60, 100}).isNull());
    QVERIFY(cache.find(QStringLiteral("b.png"), {100, 100}).isNull());
    // The most recently used size stands in for any other.
    QCOMPARE(cache.findAnySize(QStringLiteral("a.png")).size(), QSize(50, 100));
    QVERIFY(cache.findAnySize(QStringLiteral("b.png")).isNull());
    // The same key twice counts once.
    cache.insert(QStringLiteral("a.png"), pixmap(100));
    // One unit plus a half, 60000 bytes; counting the repeated insert again would give 100000.
    // Multiplying first matters, since 3 / 2 alone is 1 in integers.
    QCOMPARE(cache.usedBytes(), bytesOf100x100 * 3 / 2);
}

void TestMapImageCache::evictsTheLeastRecentlyUsedOverBudget()
{
    MapImageCache cache(3 * bytesOf100x100);
    cache.insert(QStringLiteral("a.png"), pixmap(100));
    cache.insert(QStringLiteral("b.png"), pixmap(100));
    cache.insert(QStringLiteral("c.png"), pixmap(100));
    QVERIFY(!cache.find(QStringLiteral("a.png"), {100, 100}).isNull());  // a is now the most recent
    // The fourth unit exceeds the budget of three. After the find above, b is the oldest entry,
    // and dropping it is enough.
    cache.insert(QStringLiteral("d.png"), pixmap(100));
    QVERIFY(cache.find(QStringLiteral("b.png"), {100, 100}).isNull());
    QVERIFY(!cache.find(QStringLiteral("a.png"), {100, 100}).isNull());
    QVERIFY(!cache.find(QStringLiteral("c.png"), {100, 100}).isNull());
    QVERIFY(!cache.find(QStringLiteral("d.png"), {100, 100}).isNull());
    QCOMPARE(cache.usedBytes(), 3 * bytesOf100x100);
}

void TestMapImageCache::keepsAnEntryLargerThanTheBudgetAlone()
{
    MapImageCache cache(bytesOf100x100);
    cache.insert(QStringLiteral("a.png"), pixmap(100));
    cache.insert(QStringLiteral("big.png"), pixmap(300));
    QVERIFY(cache.find(QStringLiteral("a.png"), {100, 100}).isNull());
    QVERIFY(!cache.find(QStringLiteral("big.png"), {300, 100}).isNull());
    // The newest entry stays even at three times the budget, so usedBytes() can exceed the budget
    // while a single entry is held.
    QCOMPARE(cache.usedBytes(), 3 * bytesOf100x100);
}

void TestMapImageCache::clearEmptiesIt()
{
    MapImageCache cache(10 * bytesOf100x100);
    cache.insert(QStringLiteral("a.png"), pixmap(100));
    cache.clear();
    QVERIFY(cache.find(QStringLiteral("a.png"), {100, 100}).isNull());
    // The byte count must return to zero with the entries, or later inserts would be charged for
    // pixmaps already gone.
    QCOMPARE(cache.usedBytes(), 0);
}

// QPixmap needs a QGuiApplication, which this macro creates.
QTEST_MAIN(TestMapImageCache)
#include "tst_mapimagecache.moc"
