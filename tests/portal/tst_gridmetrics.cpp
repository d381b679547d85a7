/*
 * Checks the arithmetic of the home grid: from a width alone, GridMetrics gives the cell size, the
 * content height and the place of each tile, counted row by row in four columns. The table tries
 * the sizes over a range of widths, and the last test ties the cell positions back to the width
 * and the height.
 */
#include "portal/GridMetrics.h"

#include <QTest>

using koriv::GridMetrics;

class TestGridMetrics : public QObject
{
    Q_OBJECT

private slots:
    void cellAndContentHeightFollowTheWidth_data();
    void cellAndContentHeightFollowTheWidth();
    void cellsFillRowsOfFourWithEqualGaps();
};

// A cell is a quarter of what two margins of 20 and three gaps of 10 leave: (1000 - 70) / 4 =
// 232.5. The height is three cells and 60 for margins and gaps: 697.5 + 60 = 757.5. Under 70 the
// cell stays at 0 instead of going negative.
void TestGridMetrics::cellAndContentHeightFollowTheWidth_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("cell");
    QTest::addColumn<qreal>("contentHeight");

    QTest::newRow("default body") << 1000.0 << 232.5 << 757.5;
    QTest::newRow("narrow") << 400.0 << 82.5 << 307.5;
    QTest::newRow("first positive width") << 71.0 << 0.25 << 60.75;
    QTest::newRow("margins and gaps only") << 70.0 << 0.0 << 60.0;
    QTest::newRow("too narrow") << 1.0 << 0.0 << 60.0;
    QTest::newRow("zero") << 0.0 << 0.0 << 60.0;
    QTest::newRow("very wide") << 10000.0 << 2482.5 << 7507.5;
}

void TestGridMetrics::cellAndContentHeightFollowTheWidth()
{
    QFETCH(qreal, width);
    QFETCH(qreal, cell);
    QFETCH(qreal, contentHeight);

    const GridMetrics m = GridMetrics::forWidth(width);
    QCOMPARE(m.cell, cell);
    QCOMPARE(m.contentHeight, contentHeight);
}

void TestGridMetrics::cellsFillRowsOfFourWithEqualGaps()
{
    const GridMetrics m = GridMetrics::forWidth(1000);
    QCOMPARE(m.cellRect(0), QRectF(20, 20, 232.5, 232.5));
    QCOMPARE(m.cellRect(3), QRectF(20 + 3 * 242.5, 20, 232.5, 232.5));
    QCOMPARE(m.cellRect(4), QRectF(20, 262.5, 232.5, 232.5));
    // The eleventh tile closes the third row at its third column; the fourth stays empty.
    QCOMPARE(m.cellRect(10), QRectF(20 + 2 * 242.5, 505, 232.5, 232.5));
    QCOMPARE(m.cellRect(10).right() + 10 + 232.5 + 20, 1000.0);
    QCOMPARE(m.cellRect(10).bottom() + 20, m.contentHeight);
}

QTEST_APPLESS_MAIN(TestGridMetrics)
#include "tst_gridmetrics.moc"
