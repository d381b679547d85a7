/*
 * Shows the real portal window on simulated screens and compares measured text, logo and dialog
 * rectangles with the space they have. main describes the screens to Qt before the application
 * exists, and initTestCase confirms that they came out as described. Each test then scales the
 * font, puts a new window on the screen under test, shows it and measures. The application font is
 * shared state: the tests scale it from the saved default, and cleanup puts it back after each
 * row.
 */
#include "portal/PortalTiles.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "support/WidgetParts.h"
#include "ui/Assets.h"
#include "ui/DensityImage.h"
#include "ui/PageStack.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace koriv;

// The home grid on screens of 100 to 200 % and with the text at 100 to 200 %:
// every label fits its strip and keeps off its logo's visible pixels; the logos
// are drawn from as many pixels as the screen shows, also after the window
// moves to a screen of another scale. The screens are the offscreen
// platform's, side by side, one per scale (see main below).
class TestTextSize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void labelsFitTheirStripClearOfTheLogo_data();
    void labelsFitTheirStripClearOfTheLogo();
    void logoFollowsTheWindowToAScreenOfAnotherScale_data();
    void logoFollowsTheWindowToAScreenOfAnotherScale();
    void noticeCardGrowsToHoldItsTexts_data();
    void noticeCardGrowsToHoldItsTexts();

private:
    // The application's font before a test changed it. Sizes are scaled from this one, not from
    // the current font, so that scales do not multiply from row to row.
    QFont m_defaultFont;
};

namespace {

// The one source for the screens: main writes them into the platform's configuration, initTestCase
// checks them, and the label test takes its rows from them.
const QList<std::pair<const char *, qreal>> screenScales{{"s100", 1.0}, {"s125", 1.25}, {"s150", 1.5}, {"s200", 2.0}};

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Puts the (not yet shown) window on `screen` before it is shown.
void placeOn(QWidget *window, QScreen *screen)
{
    // Asking for the id creates the native window; before that windowHandle() is null.
    window->winId();
    window->windowHandle()->setScreen(screen);
    window->move(screen->geometry().topLeft());
}

// True when `label` shows its whole text: wrapped, every line inside its contents.
bool holdsItsText(const QLabel *label)
{
    // The text is wrapped to the width of the contents. Lines too many for the height, or a word
    // wider than the label, make the bounding rectangle reach outside, and contains() fails.
    const QRect inside = label->contentsRect();
    return inside.contains(label->fontMetrics().boundingRect(inside, int(label->alignment()) | Qt::TextWordWrap,
                                                             label->text()));
}

// Rows [first, last) of `image` that hold a pixel with any alpha.
std::pair<int, int> visibleRows(const QImage &image)
{
    // Start values for an image without a visible pixel: the result is {height, 0}, which
    // visibleLogo turns into an empty rectangle.
    int first = image.height();
    int last = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                first = std::min(first, y);
                last = y + 1;
                break;
            }
        }
    }
    return {first, last};
}

// Where tile `index`'s logo has visible pixels, in its tap area's coordinates,
// from the logo's own pixels and the rectangle it is drawn in.
QRect visibleLogo(const Tile *tile, int index)
{
    const QRect shown = tile->tapArea()->imageRect();
    const QImage logo = loadAssetPixmap(portalTiles[size_t(index)].logoPath).toImage();
    const auto [first, last] = visibleRows(logo);
    // Image rows become widget rows, rounded outwards so that a partly covered row counts as logo.
    // With a logo of 200 rows shown 100 high, rows [21, 181) give top 10 (10.5 down) and bottom 91
    // (90.5 up), both from shown.top(). The width stays that of the whole drawn rectangle.
    const qreal scale = qreal(shown.height()) / logo.height();
    const int top = shown.top() + int(std::floor(first * scale));
    const int bottom = shown.top() + int(std::ceil(last * scale));
    return {shown.left(), top, shown.width(), bottom - top};
}

} // namespace

void TestTextSize::initTestCase()
{
    m_defaultFont = QApplication::font();
    for (const auto &[name, scale] : screenScales) {
        QScreen *screen = screenNamed(QString::fromLatin1(name));
        // The tests use screenNamed() without a null check. A failure here keeps QTest from
        // running them.
        QVERIFY2(screen, name);
        QCOMPARE(screen->devicePixelRatio(), scale);
    }
}

void TestTextSize::cleanup()
{
    QApplication::setFont(m_defaultFont);
}

void TestTextSize::labelsFitTheirStripClearOfTheLogo_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("textScale");
    QTest::addColumn<bool>("whileShown");  // the text size changes once the window is shown

    // 4 screens, 6 widths and 3 text sizes make 72 rows, with the font set before the window is
    // built.
    for (const auto &[name, scale] : screenScales) {
        for (int width : {480, 560, 700, 860, 1000, 1600}) {
            for (qreal text : {1.0, 1.5, 2.0}) {
                QTest::addRow("%s, %d px, text %d %%", name, width, int(text * 100))
                    << QString::fromLatin1(name) << width << text << false;
            }
        }
    }
    for (const int width : {480, 1000}) {
        for (qreal text : {1.5, 2.0})
            QTest::addRow("s100, %d px, text %d %% once shown", width, int(text * 100))
                << QStringLiteral("s100") << width << text << true;
    }
}

void TestTextSize::labelsFitTheirStripClearOfTheLogo()
{
    QFETCH(QString, screen);
    QFETCH(int, width);
    QFETCH(qreal, textScale);
    QFETCH(bool, whileShown);

    QFont font = m_defaultFont;
    font.setPointSizeF(m_defaultFont.pointSizeF() * textScale);
    // Set before the window exists, the font is there from the first layout. The other rows change
    // it on a visible window, which has to lay itself out again.
    if (!whileShown)
        QApplication::setFont(font);
    PortalWindow portal;
    placeOn(portal.window.get(), screenNamed(screen));
    QVERIFY(portal.showWithBody(width, 700));
    QCOMPARE(portal.window->screen()->name(), screen);
    if (whileShown) {
        QApplication::setFont(font);
        // Lets the events posted by the font change, such as new layout requests, run before
        // anything is measured.
        QCoreApplication::processEvents();
    }

    for (int i = 0; i < portalTileCount; ++i) {
        const Tile *tile = gridTile(*portal.grid, i);
        const QLabel *label = tileLabel(*tile);
        // Without this, a label that ignored the larger font would pass the checks below with its
        // small text.
        QCOMPARE(label->font().pointSizeF(), font.pointSizeF());
        const QRect strip = label->contentsRect();
        const QRect text = label->fontMetrics().boundingRect(strip, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                                             label->text());
        const QString where = QStringLiteral("\"%1\": text %2,%3 %4x%5, strip %6x%7")
                                  .arg(label->text()).arg(text.x()).arg(text.y()).arg(text.width())
                                  .arg(text.height()).arg(strip.width()).arg(strip.height());
        QVERIFY2(strip.contains(text), qPrintable(where + QStringLiteral(": clipped")));

        // From the label's coordinates to the tap area's, by the difference of their positions in
        // a shared parent: with the label at y 150 and the tap area at y 10, the text moves down
        // by 140.
        const QRect textInTap = text.translated(label->pos() - tile->tapArea()->pos());
        const QRect logo = visibleLogo(tile, i);
        // A logo squeezed to 0x0 intersects nothing, so the next check alone would let it pass.
        QVERIFY2(!logo.isEmpty(), qPrintable(where + QStringLiteral(": no logo left")));
        QVERIFY2(!textInTap.intersects(logo),
                 qPrintable(where + QStringLiteral(": over the logo's pixels from y %1").arg(logo.top())));
    }
}

void TestTextSize::logoFollowsTheWindowToAScreenOfAnotherScale_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    QTest::newRow("100 % to 200 %") << "s100" << "s200";
    QTest::newRow("200 % to 100 %") << "s200" << "s100";
    QTest::newRow("100 % to 150 %") << "s100" << "s150";
    // Both scales are above 100 %, so the expected picture comes from the double-density copy
    // before and after the move; only the size it is scaled to changes.
    QTest::newRow("150 % to 125 %") << "s150" << "s125";
}

void TestTextSize::logoFollowsTheWindowToAScreenOfAnotherScale()
{
    QFETCH(QString, from);
    QFETCH(QString, to);

    PortalWindow portal;
    placeOn(portal.window.get(), screenNamed(from));
    QVERIFY(portal.showWithBody(1000, 700));
    const Tile *tile = gridTile(*portal.grid, 0);
    tile->tapArea()->grab();  // drawn once at the first scale

    portal.window->windowHandle()->setScreen(screenNamed(to));
    const qreal dpr = screenNamed(to)->devicePixelRatio();
    // The new ratio may arrive only through the event loop, so this waits for it before anything
    // is drawn or compared.
    QTRY_COMPARE(portal.window->devicePixelRatioF(), dpr);

    // Where the logo is opaque, the screen's pixels are the logo's own, drawn
    // from its copy with at least as many pixels as the screen shows.
    const QRect shown = tile->tapArea()->imageRect();
    const QString source = portalTiles[0].logoPath.toString();
    const QPixmap best = loadAssetPixmap(dpr > 1 ? doubleDensityAssetPath(source) : source);
    QVERIFY(!best.isNull());
    // The size is in device pixels: a logo shown at 120x80 on a 150 % screen is expected at
    // 180x120.
    const QImage expected = best.scaled(shown.size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                .toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage drawn = tile->tapArea()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(drawn.devicePixelRatio(), dpr);
    // Where the logo begins in the grabbed image, in device pixels: (10, 4) at 150 % becomes (15,
    // 6).
    const QPoint origin = (QPointF(shown.topLeft()) * dpr).toPoint();
    int compared = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // A translucent pixel is mixed with the tile behind it, so the logo alone does not
            // tell its colour.
            if (qAlpha(expected.pixel(x, y)) != 255)
                continue;
            ++compared;
            const QRgb got = drawn.pixel(origin + QPoint(x, y));
            if (got != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) of the logo is #%3, expected #%4")
                                     .arg(x).arg(y).arg(got, 8, 16, QChar(u'0'))
                                     .arg(expected.pixel(x, y), 8, 16, QChar(u'0'))));
        }
    }
    // Keeps the loop from passing with little or nothing compared: of 180x120 = 21600 pixels, more
    // than 7200 must have been opaque.
    QVERIFY(compared > expected.width() * expected.height() / 3);
}

void TestTextSize::noticeCardGrowsToHoldItsTexts_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("body");
    QTest::addColumn<qreal>("textScale");

    for (const char *screen : {"s100", "s200"}) {
        for (const QSize body : {QSize(480, 344), QSize(1000, 744)}) {
            for (qreal text : {1.0, 1.5, 2.0}) {
                QTest::addRow("%s, %dx%d, text %d %%", screen, body.width(), body.height(), int(text * 100))
                    << QString::fromLatin1(screen) << body << text;
            }
        }
    }
}

void TestTextSize::noticeCardGrowsToHoldItsTexts()
{
    QFETCH(QString, screen);
    QFETCH(QSize, body);
    QFETCH(qreal, textScale);

    QFont font = m_defaultFont;
    font.setPointSizeF(m_defaultFont.pointSizeF() * textScale);
    QApplication::setFont(font);
    PortalWindow portal;
    placeOn(portal.window.get(), screenNamed(screen));
    QVERIFY(portal.showWithBody(body.width(), body.height()));
    clickTile(portal.window.get(), TileAction::ShowNotice);
    DialogCard *card = nullptr;
    // Looks again until the dialog is on top of the stack and has its card; the assignment keeps
    // the last result.
    QTRY_VERIFY((card = portal.window->top()->findChild<DialogCard *>()));
    QTRY_VERIFY(card->isVisible());

    QVERIFY(holdsItsText(dialogTitle(*card)));
    QVERIFY(holdsItsText(dialogMessage(*card)));
    const QPushButton *ok = dialogButtons(*card).first();
    QVERIFY(card->rect().contains(ok->geometry()));
    QVERIFY(ok->width() >= ok->fontMetrics().horizontalAdvance(ok->text()));
    // The card may grow with its text, but not past the window. The tightest rows have a 480x344
    // body and text at 200 %.
    QVERIFY(portal.window->rect().contains(QRect(card->mapTo(portal.window.get(), QPoint()), card->size())));
}

int main(int argc, char *argv[])
{
    // Four screens side by side, one per scale, before the application starts.
    // The platform's arguments are split at colons: the file is named relative
    // to the working directory, never with a drive letter.
    QTemporaryDir dir(QStringLiteral("tst_textsize-XXXXXX"));
    QString screens;
    int x = 0;
    QStringList factors;
    for (const auto &[name, scale] : screenScales) {
        // Equal logical and base DPI give a factor of 1, so the scale comes from
        // QT_SCREEN_SCALE_FACTORS alone. The x offsets run 0, 3840, 7680, 11520, so the screens
        // touch without overlapping.
        screens += QStringLiteral("%1{\"name\": \"%2\", \"x\": %3, \"y\": 0, \"width\": 3840, \"height\": 2160,"
                                  " \"logicalDpi\": 96, \"logicalBaseDpi\": 96}")
                       .arg(screens.isEmpty() ? "" : ",").arg(QString::fromLatin1(name)).arg(x);
        x += 3840;
        factors << QStringLiteral("%1=%2").arg(QString::fromLatin1(name)).arg(scale);
    }
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly)
        || config.write(QStringLiteral("{\"screens\": [%1]}").arg(screens).toUtf8()) < 0)
        return 1;
    // Writes out what is still buffered, so that the platform finds the whole file when it starts.
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QDir::current().relativeFilePath(config.fileName()).toLocal8Bit());
    qputenv("QT_SCREEN_SCALE_FACTORS", factors.join(u';').toLatin1());
    // This factor multiplies those of the single screens: an inherited 2 would turn 1.25 into 2.5.
    qunsetenv("QT_SCALE_FACTOR");

    // Reads the variables set above, so it cannot be constructed earlier. The temporary directory
    // is declared before it and therefore outlives it.
    QApplication app(argc, argv);
    TestTextSize test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textsize.moc"
