/*
 * Checks a map page end to end in an offscreen-style main window: where the map is placed and
 * scaled, how it follows a resize, and what happens when its tiles are cached, damaged, late or
 * blocked. A test registers a four-coloured image with a scripted tile source, pushes a page over
 * it onto the window's stack, then compares the view's map rectangle and grabbed pixels with the
 * expected ones. Window, portal and scripted source are made afresh for each data row by init(),
 * and the window must go before the source its pages read from. The last test replaces the
 * scripted source with one that reads a real package path, so that a FIFO can stand in its place.
 */
#include "app/KorivPortal.h"
#include "maps/Carte.h"
#include "maps/MapView.h"
#include "support/MapsDebugLog.h"
#include "support/PortalTestKit.h"
#include "support/ScriptedTileSource.h"
#include "support/TileSourceLines.h"
#include "tiles/PackageTileSource.h"
#include "tiles/TilePackage.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"
#include "support/WidgetParts.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace koriv;

namespace {

// The pixel checks tell quarters apart by these colours alone, so they must stay distinguishable
// by sameColour() from one another and from theme::pageBackground.
const QColor topLeft{220, 30, 30};
const QColor topRight{30, 160, 60};
const QColor bottomLeft{30, 60, 220};
const QColor bottomRight{240, 200, 20};

// A map whose four quarters have distinct colours, so where each lands shows
// how the map was placed and scaled.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // Integer halves: the right and bottom quarters take the spare pixel of an odd size. A width
    // of 401 gives w = 200, so the left quarters are 200 wide and the right ones 201.
    const int w = size.width() / 2, h = size.height() / 2;
    image.fill(topLeft);
    QPainter p(&image);
    p.fillRect(w, 0, size.width() - w, h, topRight);
    p.fillRect(0, h, w, size.height() - h, bottomLeft);
    p.fillRect(w, h, size.width() - w, size.height() - h, bottomRight);
    return image;
}

// True also when loading ended in failure, since it asks only whether anything is still awaited.
// Tests that need the map to be visible check pixels as well.
bool showsFullDetail(const MapView *view)
{
    return !view->isLoading();
}

// Whether the view shows nothing but the page's background.
bool showsOnlyThePage(MapView *view)
{
    const QImage shot = view->grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!sameColour(shot.pixel(x, y), theme::pageBackground))
                return false;
        }
    }
    // A null grab has no pixels, so the loops find nothing wrong; without this test a failed grab
    // would count as an empty page.
    return !shot.isNull();
}

} // namespace

// QTest runs init() and cleanup() around each data row, not just each function, so no row sees the
// tiles or cache of the row before.
class TestCarte : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheMapAtTheTopFittedToTheWidth_data();
    void showsTheMapAtTheTopFittedToTheWidth();
    void resizingFitsTheMapAgain_data();
    void resizingFitsTheMapAgain();
    void reopeningPaintsFromTheCacheAtOnce();
    void unreadableMapLeavesTheBodyEmpty_data();
    void unreadableMapLeavesTheBodyEmpty();
    void closingWhileDecodingNeitherCrashesNorPaintsLate();
    void blockingPackageLeavesThePortalResponsive_data();
    void blockingPackageLeavesThePortalResponsive();

private:
    QString addMap(const QString &name, const QImage &image);
    // The finest pyramid level asked for `path`.
    int finestLevelAsked(const QString &path) const;
    Carte *openMap(const QString &assetPath, QSize body);
    void clickBack();
    void verifyQuarters(MapView *view, const QRect &shown);

    std::unique_ptr<ScriptedTileSource> m_tiles;
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
    // Title and path are kept as members because the card's imagePath is a string view: a
    // temporary string would be gone while the page still used it.
    QString m_title;
    QString m_path;
    std::unique_ptr<KtvsCardData> m_card;
};

void TestCarte::init()
{
    // Tiles arrive on the next turn of the event loop, as decoded off the UI thread.
    m_tiles = std::make_unique<ScriptedTileSource>();
    m_tiles->setAutoDeliver(true);
    // emplace() destroys the previous row's portal before building the new one, which is allowed
    // only because cleanup() has already closed the window made from it.
    m_window = createMainWindow(m_portal.emplace().build());
}

void TestCarte::cleanup()
{
    // Window first: its pages were given a reference to the tile source and must not outlive it.
    m_window.reset();
    m_tiles.reset();
}

// Registers the image in tiles of 256 pixels and returns the path to open it by, which is `name`
// with "images/" in front.
QString TestCarte::addMap(const QString &name, const QImage &image)
{
    const QString assetPath = QStringLiteral("images/") + name;
    m_tiles->addImageMap(assetPath, image, 256);
    return assetPath;
}

int TestCarte::finestLevelAsked(const QString &path) const
{
    // Lower numbers are finer levels, hence the minimum. If no tile of the map was asked for, the
    // largest int comes back, which is no valid level; call this only once the view has loaded.
    int finest = std::numeric_limits<int>::max();
    for (const TileKey &key : m_tiles->asked()) {
        if (key.map == path)
            finest = qMin(finest, key.level);
    }
    return finest;
}

// Returns null if the window could not be shown with that body size or the page on top is not a
// Carte, so callers verify the result. Title, path and card are overwritten here: a page opened
// earlier should be gone by then.
Carte *TestCarte::openMap(const QString &assetPath, QSize body)
{
    m_title = QStringLiteral("Carte d'essai ") + assetPath;
    m_path = assetPath;
    m_card = std::make_unique<KtvsCardData>(KtvsCardData{m_title, m_path});
    if (!showWithBody(m_window.get(), body))
        return nullptr;
    // The page is not kept alive by the test: the stack disposes of it after Back, which the
    // closing test observes through a QPointer.
    m_window->push(new Carte(*m_card, *m_tiles));
    return qobject_cast<Carte *>(m_window->top());
}

void TestCarte::clickBack()
{
    // The qualification is needed, as the member's own name hides the free function. A QVERIFY in
    // a helper leaves only the helper: the failure is recorded, but the calling test goes on.
    QVERIFY(koriv::clickBack(m_window.get()));
}

// `shown` is where the map should be, in view coordinates, and may reach below the view. The
// coordinates index the grab directly, which fits a device pixel ratio of 1.
void TestCarte::verifyQuarters(MapView *view, const QRect &shown)
{
    const QImage shot = view->grab().toImage();
    // Samples the middle of each quarter. For a map at (200, 0) of 400 x 300 these are x = 300 and
    // 500, y = 75 and 225.
    const int x1 = shown.left() + shown.width() / 4, x2 = shown.left() + shown.width() * 3 / 4;
    const int y1 = shown.top() + shown.height() / 4, y2 = shown.top() + shown.height() * 3 / 4;
    QVERIFY(sameColour(shot.pixel(x1, y1), topLeft));
    QVERIFY(sameColour(shot.pixel(x2, y1), topRight));
    // A tall map is cut off by the view: 1600 high in a body of 600 puts y2 at 1200, outside the
    // grab, where no pixel may be read.
    if (y2 < view->height()) {
        QVERIFY(sameColour(shot.pixel(x1, y2), bottomLeft));
        QVERIFY(sameColour(shot.pixel(x2, y2), bottomRight));
    }
    // Just inside each edge of the map, and beside it the page's background.
    QVERIFY(sameColour(shot.pixel(shown.left(), y1), topLeft));
    // QRect's right() and bottom() are the last pixels inside, left + width - 1 and top + height -
    // 1, so one further is already the page.
    QVERIFY(sameColour(shot.pixel(shown.right(), y1), topRight));
    if (shown.bottom() < view->height())
        QVERIFY(sameColour(shot.pixel(x1, shown.bottom()), bottomLeft));
    // A map filling the width starts at 0 and has no page beside it to sample.
    if (shown.left() > 0)
        QVERIFY(sameColour(shot.pixel(shown.left() - 1, y1), theme::pageBackground));
    if (shown.bottom() + 1 < view->height())
        QVERIFY(sameColour(shot.pixel(x1, shown.bottom() + 1), theme::pageBackground));
}

void TestCarte::showsTheMapAtTheTopFittedToTheWidth_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("body");
    QTest::addColumn<QRect>("shown");

    // The factor is 800 / 1600 = 0.5, so 800 high becomes 400.
    QTest::newRow("wider: scaled down, proportions kept") << QSize(1600, 800) << QSize(800, 600) << QRect(0, 0, 800, 400);
    QTest::newRow("narrower: natural size, centred") << QSize(400, 300) << QSize(800, 600) << QRect(200, 0, 400, 300);
    // (800 - 401) / 2 is 199.5. toRect() would round that to 200, so 199 is met only if the
    // viewport itself rounds the offset down.
    QTest::newRow("odd width: centred, rounded down") << QSize(401, 300) << QSize(800, 600) << QRect(199, 0, 401, 300);
    QTest::newRow("as wide as the body") << QSize(800, 200) << QSize(800, 600) << QRect(0, 0, 800, 200);
    // 2000 x 0.8 = 1600: the width alone decides the scale, even when the height then exceeds the
    // body.
    QTest::newRow("taller once fitted: cut off at the bottom") << QSize(1000, 2000) << QSize(800, 600) << QRect(0, 0, 800, 1600);
    QTest::newRow("narrow and very tall: natural, cut off") << QSize(300, 1500) << QSize(800, 600) << QRect(250, 0, 300, 1500);
    // 333 x 500 / 1001 is about 166.3, which toRect() rounds to 166.
    QTest::newRow("uneven ratio") << QSize(1001, 333) << QSize(500, 600) << QRect(0, 0, 500, 166);
}

void TestCarte::showsTheMapAtTheTopFittedToTheWidth()
{
    QFETCH(QSize, image);
    QFETCH(QSize, body);
    QFETCH(QRect, shown);

    const QString path = addMap(QStringLiteral("%1x%2.png").arg(image.width()).arg(image.height()), quarters(image));
    Carte *carte = openMap(path, body);
    QVERIFY(carte);
    MapView *view = carte->findChild<MapView *>();
    QTRY_VERIFY(showsFullDetail(view));
    QCOMPARE(view->size(), body);
    QCOMPARE(view->viewport().mapRect().toRect(), shown);
    // Decoded at the size it is shown at, not whole: the smallest level at least that large.
    const MapPyramid pyramid = *m_tiles->pyramid(path);
    // The next two checks bracket the level: it is wide enough for the map as shown, and the next
    // coarser one is too narrow or does not exist. A finer level than needed fails the second
    // check.
    const int level = finestLevelAsked(path);
    QVERIFY(pyramid.levelSize(level).width() >= shown.width());
    QVERIFY(level + 1 == pyramid.levels || pyramid.levelSize(level + 1).width() < shown.width());
    verifyQuarters(view, shown);

    QCOMPARE(pageTitle(*carte->topBar())->text(), m_title);
    QVERIFY(pageTitle(*carte->topBar())->alignment() & Qt::AlignLeft);
    QCOMPARE(view->accessibleName(), m_title);
    QVERIFY(carte->findChildren<QScrollBar *>().isEmpty());

    // Neither the wheel nor a drag moves it.
    const QImage before = view->grab().toImage();
    // Three notches down, three up and two sideways, at 120 units a notch. No modifier is held,
    // since the wheel with Ctrl zooms.
    for (QPoint delta : {QPoint(0, -360), QPoint(0, 360), QPoint(-240, 0)}) {
        QWheelEvent wheel(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), {}, delta,
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(view, QPoint(200, 100));
    QTest::mouseMove(view, QPoint(100, 20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(view->viewport().mapRect().toRect(), shown);
    QCOMPARE(view->grab().toImage(), before);
    // The window kept its size: a map taller than the body is clipped and does not stretch the
    // window.
    QCOMPARE(m_window->height(), body.height() + topBarHeight(m_window.get()));
}

void TestCarte::resizingFitsTheMapAgain_data()
{
    QTest::addColumn<int>("fromWidth");
    QTest::addColumn<int>("toWidth");
    QTest::addColumn<QRect>("shown");

    // The map is 1000 x 500.
    QTest::newRow("narrower window: scaled down further") << 900 << 600 << QRect(0, 0, 600, 300);
    QTest::newRow("wider window, still narrower than the map") << 600 << 900 << QRect(0, 0, 900, 450);
    // (1300 - 1000) / 2 = 150 of page on either side, as the scale stops at 1.
    QTest::newRow("wider than the map: natural size, never enlarged") << 600 << 1300 << QRect(150, 0, 1000, 500);
    QTest::newRow("from natural size to scaled") << 1300 << 500 << QRect(0, 0, 500, 250);
}

void TestCarte::resizingFitsTheMapAgain()
{
    QFETCH(int, fromWidth);
    QFETCH(int, toWidth);
    QFETCH(QRect, shown);

    const QString path = addMap(QStringLiteral("resize-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'),
                                quarters({1000, 500}));
    Carte *carte = openMap(path, {fromWidth, 600});
    QVERIFY(carte);
    MapView *view = carte->findChild<MapView *>();
    QTRY_VERIFY(showsFullDetail(view));

    // The top bar's height is added so that the body stays 600 high and only the width changes.
    m_window->resize(toWidth, 600 + topBarHeight(m_window.get()));
    QCOMPARE(view->width(), toWidth);
    // At once at the new size, from the tiles at hand; then the level the new size needs.
    QCOMPARE(view->viewport().mapRect().toRect(), shown);
    // Checked before any wait, so the view has to paint from tiles fetched for the old width
    // rather than go blank until new ones arrive.
    verifyQuarters(view, shown);
    QTRY_VERIFY(showsFullDetail(view));
    QCOMPARE(view->viewport().mapRect().toRect(), shown);
    const MapPyramid pyramid = *m_tiles->pyramid(path);
    // Taken from the viewport and not from the tiles asked for: going from 900 to 600, the finest
    // level asked for may still be the one the old width needed.
    const int level = view->viewport().level(pyramid);
    QVERIFY(pyramid.levelSize(level).width() >= shown.width());
    QVERIFY(level + 1 == pyramid.levels || pyramid.levelSize(level + 1).width() < shown.width());
    verifyQuarters(view, shown);
}

void TestCarte::reopeningPaintsFromTheCacheAtOnce()
{
    const QString path = addMap(QStringLiteral("reopen.png"), quarters({1200, 900}));
    Carte *first = openMap(path, {800, 600});
    QVERIFY(first);
    QTRY_VERIFY(showsFullDetail(first->findChild<MapView *>()));
    clickBack();

    // Counted after the first visit, so any decode added by the second shows up as a difference.
    const qsizetype decodes = m_tiles->decoded().size();
    // Pushed directly with the card openMap() left behind, so that nothing but the push happens
    // between the count and the checks.
    m_window->push(new Carte(*m_card, *m_tiles));
    MapView *view = static_cast<Carte *>(m_window->top())->findChild<MapView *>();
    // Ready before any event is processed: the first frame shows the map.
    QVERIFY(showsFullDetail(view));
    QCOMPARE(view->viewport().mapRect().toRect(), QRect(0, 0, 800, 600));
    QCOMPARE(m_tiles->decoded().size(), decodes);
}

void TestCarte::unreadableMapLeavesTheBodyEmpty_data()
{
    QTest::addColumn<bool>("packaged");  // false: the package has no tiles for it

    QTest::newRow("missing from the package") << false;
    QTest::newRow("every tile damaged") << true;
}

void TestCarte::unreadableMapLeavesTheBodyEmpty()
{
    QFETCH(bool, packaged);

    const QString path = QStringLiteral("images/unreadable-%1.png").arg(QTest::currentDataTag()).replace(' ', '-');
    if (packaged) {
        // Drops the seven characters of "images/", which addMap() puts back; the registered path
        // then equals `path`, the one set to fail.
        addMap(path.mid(7), quarters({1600, 1200}));
        m_tiles->setFailing(path);
    } else {
        // Must be announced before the page opens and the warning is logged. It is also a check:
        // QTest fails the test if an expected message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load map.*" + QRegularExpression::escape(path)));
    }
    // Created before the page opens, so that no failure can go unrecorded.
    QSignalSpy failures(m_tiles.get(), &TileSource::tileFailed);

    Carte *carte = openMap(path, {800, 600});
    QVERIFY(carte);
    if (packaged) {
        // wait() only notices a signal emitted while it runs. That works because failures are
        // delivered from the event loop, after openMap() has returned.
        QVERIFY(failures.wait());
        QCOMPARE(failures.first().first().value<TileKey>().map, path);
    }
    MapView *view = carte->findChild<MapView *>();
    // Nothing more is coming: screen readers do not hear it loading.
    QVERIFY(!view->isLoading());
    QVERIFY(showsOnlyThePage(view));
    QCOMPARE(pageTitle(*carte->topBar())->text(), m_title);

    clickBack();
    QCOMPARE(m_window->depth(), 1);
}

void TestCarte::closingWhileDecodingNeitherCrashesNorPaintsLate()
{
    // Decodes that end only when the test says, after the page has gone.
    m_tiles->setAutoDeliver(false);
    const QString path = addMap(QStringLiteral("slow.png"), quarters({3000, 2000}));
    // A QPointer turns null when the page is destroyed, which is how the test learns of its end
    // without owning it.
    QPointer<Carte> carte = openMap(path, {800, 600});
    QVERIFY(carte);
    // Paints that drew any of the map, from now on.
    const MapsDebugLog log;
    const auto paints = [&log] {
        const QList<MapsDebugLog::Paint> all = log.paints();
        // `blank` counts tiles left undrawn: 12 blank of 12 shows no map and is not counted, 11 of
        // 12 is.
        return std::count_if(all.cbegin(), all.cend(), [](const MapsDebugLog::Paint &p) { return p.blank < p.tiles; });
    };
    MapView *view = carte->findChild<MapView *>();
    QVERIFY(!showsFullDetail(view));
    // Copied while the page is open; these are the decodes still pending when it closes.
    const QList<TileKey> asked = m_tiles->asked();
    QVERIFY(!asked.isEmpty());

    clickBack();
    QCOMPARE(m_window->depth(), 1);
    // The page may not be destroyed yet, since its end is awaited only afterwards. Late results
    // therefore meet a page that is closed, or on its way out.
    for (const TileKey &key : asked)
        m_tiles->deliver(key);
    QTRY_VERIFY(carte.isNull());
    QCOMPARE(paints(), 0);
    // The work was not wasted: the next visit paints at once.
    Carte *again = openMap(path, {800, 600});
    // Automatic delivery is still off and nothing is delivered after reopening, so full detail can
    // come only from the tiles that arrived once the first page was closed.
    QVERIFY(showsFullDetail(again->findChild<MapView *>()));
}

void TestCarte::blockingPackageLeavesThePortalResponsive_data()
{
    QTest::addColumn<bool>("openFirst");  // false: a FIFO before the map is open
#ifndef Q_OS_UNIX
    // Skipping in the data function skips the whole test; its body is compiled out on these
    // platforms too.
    QSKIP("FIFOs are Unix's");
#endif
    QTest::newRow("a FIFO with no writer, before the map is open") << false;
    QTest::newRow("a FIFO with no writer put in its place once the map is open") << true;
}

// The portal's own tile source over a package path that would block whoever
// opens it: the window keeps turning, the map stays empty, Back works, and
// the source's end (as at quitting) returns.
void TestCarte::blockingPackageLeavesThePortalResponsive()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, openFirst);
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("koriv-tiles.pak"));
    // mkfifo() fails if the name exists, so a package already there is removed first. Opening a
    // FIFO for reading blocks until some process opens it for writing, and here none does.
    const auto makeFifo = [&package] {
        return (!QFile::exists(package) || QFile::remove(package))
            && ::mkfifo(QFile::encodeName(package).constData(), 0600) == 0;
    };
    if (openFirst)
        QVERIFY(QFile::copy(builtTilePackagePath(), package));
    else
        QVERIFY(makeFifo());
    // Made before the source, so that it records the source's reads from the first one on.
    const MapsDebugLog log;
    auto tiles = std::make_unique<PackageTileSource>(package, QByteArray(), 0, PackageTileSource::Options());

    // Ticks only while the window's event loop turns. Declared before the timer that writes to it,
    // so the timer is gone first.
    int beats = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    connect(&heartbeat, &QTimer::timeout, this, [&beats] { ++beats; });
    heartbeat.start();
    const QRegularExpression notRegular("the map package .*koriv-tiles.pak is not a regular file");
    // With the FIFO there from the start, both warnings are due as soon as the source and page
    // start up. In the other case the map opens normally, and its warning is expected only after
    // the swap.
    if (!openFirst) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no map can be shown: " + notRegular.pattern()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load map images/carteKTVS-REVUA3.png"));
    }
    // Literals live as long as the program, so these need no member strings behind them.
    m_card = std::make_unique<KtvsCardData>(KtvsCardData{u"Carte du Valmorin", u"images/carteKTVS-REVUA3.png"});
    QVERIFY(showWithBody(m_window.get(), {800, 600}));
    m_window->push(new Carte(*m_card, *tiles));
    MapView *view = static_cast<Carte *>(m_window->top())->findChild<MapView *>();

    if (openFirst) {
        QTRY_VERIFY(showsFullDetail(view));
        // Swapped only once the view has all it needs at the default zoom; tiles wanted from here
        // on must come from the path that is now a FIFO.
        QVERIFY(makeFifo());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not read for now: " + notRegular.pattern()));
        // Zoomed in, the view wants tiles of finer levels, from the FIFO now.
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(view, Qt::Key_Plus);
        const QString map = m_card->imagePath.toString();
        const MapPyramid pyramid = *tiles->pyramid(map);
        const MapViewport &viewport = view->viewport();
        // Computed after the key presses, so these are the tiles of the zoomed view.
        const QList<TileKey> visible = viewport.visibleTiles(pyramid, map, viewport.level(pyramid));
        // One of them waits to be read again: it was, and failed again.
        QTRY_VERIFY(std::any_of(visible.cbegin(), visible.cend(), [&](const TileKey &key) {
            return tileReadAgainLater(log, key, 2);
        }));
        QVERIFY(!showsFullDetail(view));
    } else {
        // Becomes true even though the package could not be read. Waiting for it makes the checks
        // below judge the final state, not one where the source has yet to answer.
        QTRY_VERIFY(tiles->knowsMaps());
        QVERIFY(!view->isLoading());
        QVERIFY(showsOnlyThePage(view));
    }
    // Counts from here, so earlier ticks do not help: with 40 beats so far, 43 are needed, about
    // 15 ms of a turning event loop.
    const int before = beats;
    QTRY_VERIFY(beats >= before + 3);
    clickBack();
    QCOMPARE(m_window->depth(), 1);
    // No assertion follows because returning is the check: a destructor stuck behind a blocked
    // read would hang the test here.
    tiles.reset();
#endif
}

// The class is declared in a .cpp, so its generated moc code has to be included after it; without
// that the test does not link.
QTEST_MAIN(TestCarte)
#include "tst_carte.moc"
