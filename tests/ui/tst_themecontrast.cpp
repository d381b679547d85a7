// Every text of every theme reads at 4.5:1 against what lies under it, and
// every focus ring, glyph and boundary that tells a control apart at 3:1
// against what lies next to it: in the product's own theme and in the themes
// made from Windows' "High Contrast Black" and "High Contrast White".

#include "ui/SystemTheme.h"
#include "ui/Theme.h"

#include <QTest>

using namespace koriv;

namespace {

constexpr double textMinimum = 4.5;
constexpr double markMinimum = 3.0;

// Flattens a translucent colour onto an opaque one, channel by channel: black at alpha 0.25 over
// white gives 0 * 0.25 + 1 * 0.75 = 0.75. The result is opaque, so a contrast ratio can be taken
// from it.
QColor over(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

QColor tint(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Defined ahead of the two palettes below, which read them: globals of one file are initialised in
// the order they are written.
const QColor black(0, 0, 0);
const QColor white(0xFF, 0xFF, 0xFF);

// Windows 10's defaults for its two contrast themes.
const SystemColours contrastBlack{black, white, QColor(0x1A, 0xEB, 0xFF), black, black, white};
const SystemColours contrastWhite{white, black, QColor(0x37, 0x00, 0x6E), white, white, black};

// A ring of two colours stands out from a neighbour when either does.
double ringAgainst(const Theme &t, const QColor &neighbour)
{
    // A ratio of 1.5 for the edge and 4 for the band gives 4, which passes the 3:1 minimum.
    return std::max(contrastRatio(t.ringEdge, neighbour), contrastRatio(t.ringBand, neighbour));
}

// Turns one theme into rows of a ratio and the minimum it must reach, so a single test function
// can judge texts and marks alike. The theme's name starts each row's name and keeps the rows of
// different themes apart.
void addRows(const char *name, const Theme &t)
{
    const auto text = [name](const char *what, const QColor &fg, const QColor &bg) {
        QTest::addRow("%s: %s", name, what) << contrastRatio(fg, bg) << textMinimum;
    };
    // Takes a finished ratio rather than two colours, because some marks are measured with
    // ringAgainst() and others as a single pair.
    const auto mark = [name](const char *what, double ratio) {
        QTest::addRow("%s: %s", name, what) << ratio << markMinimum;
    };
    const QColor shadedPage = over(t.dialogShade, t.page);
    // The hover and pressed shades are the button's text colour laid thinly over the card: 0x1C is
    // 28 of 255, about 11 %, and 0x38 is 56 of 255, about 22 %.
    const QColor buttonHover = over(tint(t.dialogButtonText, 0x1C), t.dialogCard);
    const QColor buttonPressed = over(tint(t.dialogButtonText, 0x38), t.dialogCard);
    const QColor hoveredRow = over(t.hover, t.listBackground);

    text("top bar title", t.topBarText, t.topBar);
    text("tile label", t.tileText, t.tilePanel);
    text("tile label, hovered", t.tileText, over(t.hover, t.tilePanel));
    text("tile label, pressed", t.tileText, over(t.pressed, t.tilePanel));
    text("notice title", t.dialogTitle, t.dialogCard);
    text("notice message", t.dialogText, t.dialogCard);
    text("notice button", t.dialogButtonText, t.dialogCard);
    text("notice button, hovered", t.dialogButtonText, buttonHover);
    // The pressed button has a text colour of its own, so this row does not follow from the
    // hovered one.
    text("notice button, pressed", t.dialogButtonPressedText, buttonPressed);
    text("map list row", t.listText, t.listBackground);
    text("map list row, hovered", t.listText, hoveredRow);
    // Over the map, whatever its pixels: from white to black.
    text("zoom indicator over white", t.indicatorText, over(t.indicator, white));
    // White and black are the two extremes: blended under the indicator, any other map pixel gives
    // channel values between those of these two rows.
    text("zoom indicator over black", t.indicatorText, over(t.indicator, black));

    // ringAgainst() accepts either colour, so the two must also differ from each other for the
    // ring to show as two.
    mark("focus ring band against its edge", contrastRatio(t.ringBand, t.ringEdge));
    mark("tile ring against the page", ringAgainst(t, t.page));
    mark("tile ring against the tile", ringAgainst(t, t.tilePanel));
    mark("tile ring against the hovered tile", ringAgainst(t, over(t.hover, t.tilePanel)));
    mark("row ring against the list", ringAgainst(t, t.listBackground));
    mark("row ring against a hovered row", ringAgainst(t, hoveredRow));
    mark("button ring against the card", ringAgainst(t, t.dialogCard));
    mark("button ring against the hovered button", ringAgainst(t, buttonHover));
    // On the top bar the band is measured alone; the edge colour does not count towards these two
    // rows.
    mark("back button ring against the bar", contrastRatio(t.ringBand, t.topBar));
    mark("back button ring against its hover", contrastRatio(t.ringBand, over(t.topBarHover, t.topBar)));
    mark("back arrow", contrastRatio(t.topBarText, t.topBar));
    mark("back arrow, hovered", contrastRatio(t.topBarText, over(t.topBarHover, t.topBar)));
    mark("back arrow, pressed", contrastRatio(t.topBarText, over(t.topBarPressed, t.topBar)));
    mark("album glyph", contrastRatio(t.albumGlyph, t.listBackground));
    mark("more glyph", contrastRatio(t.moreGlyph, t.listBackground));
    // Only the product's own theme has to set the card off by its fill. With a system theme the
    // card's border is measured against the shaded page instead.
    if (!t.system)
        mark("notice card against the shade", contrastRatio(t.dialogCard, shadedPage));
    if (t.system) {
        // The product's own tiles and buttons are told apart by their logo,
        // label or text; a contrast theme draws their boundaries as well.
        mark("tile boundary against the page", contrastRatio(t.tileBorder, t.page));
        mark("tile boundary against the tile", contrastRatio(t.tileBorder, t.tilePanel));
        mark("notice card boundary", contrastRatio(t.dialogBorder, shadedPage));
        mark("notice button boundary", contrastRatio(t.dialogButtonBorder, t.dialogCard));
        mark("zoom indicator boundary", contrastRatio(t.indicatorBorder, t.page));
    }
}

} // namespace

// The first test pins contrastRatio() to known values, because every row of the second is computed
// with it.
class TestThemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatioFollowsTheDefinition_data();
    void contrastRatioFollowsTheDefinition();
    void everyColourPairReads_data();
    void everyColourPairReads();
};

void TestThemeContrast::contrastRatioFollowsTheDefinition_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // The largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21. The next row swaps the colours, as
    // the order must not matter.
    QTest::newRow("black on white") << black << white << 21.0;
    QTest::newRow("white on black") << white << black << 21.0;
    QTest::newRow("the same colour") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << 1.0;
    // The grey's relative luminance is about 0.181, so 1.05 / 0.231 gives 4.54, just above the
    // minimum for text.
    QTest::newRow("grey on white") << QColor(0x76, 0x76, 0x76) << white << 4.54;
    QTest::newRow("amber on the page") << theme::focusRing << theme::pageBackground << 1.82;
}

void TestThemeContrast::contrastRatioFollowsTheDefinition()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The expected ratios are written to two decimals, so a difference below 0.01 is accepted.
    QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
}

void TestThemeContrast::everyColourPairReads_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("minimum");
    addRows("standard", Theme::standard());
    addRows("high contrast black", Theme::fromSystem(contrastBlack));
    addRows("high contrast white", Theme::fromSystem(contrastWhite));
}

void TestThemeContrast::everyColourPairReads()
{
    QFETCH(double, ratio);
    QFETCH(double, minimum);
    // A ratio exactly at the minimum passes. The comparison uses the unrounded value while the
    // message shows two decimals, so 4.498 fails although it prints as 4.50.
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1:1, below %2:1").arg(ratio, 0, 'f', 2).arg(minimum)));
}

QTEST_MAIN(TestThemeContrast)
#include "tst_themecontrast.moc"
