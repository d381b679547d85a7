// Every map view ends at full detail and stays there, in windows as large as
// users have, over the map package built with the portal and the tile source
// the portal uses, with its own cache: opened cold, zoomed notch by notch,
// panned across the whole map at 100 %, and after every other map was opened
// and zoomed. Each view is checked once the decoders have nothing left to do:
// a full repaint must draw every visible tile of the level the zoom needs
// from that tile itself, none from a coarser stand-in, none left blank.
//
// The rows at a device pixel ratio of 2 run when the test runs at that ratio
// (CTest runs it a second time with QT_SCALE_FACTOR=2).

#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "support/MapsDebugLog.h"
#include "support/PortalTestKit.h"
#include "support/TileSourceLines.h"
#include "support/WidgetParts.h"
#include "tiles/PackageTileSource.h"
#include "ui/Page.h"
#include "ui/PageStack.h"
#include "ui/TopBar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace koriv;

namespace {

enum class Path { Cold, ZoomNotches, PanAt100, AfterTheOthers };

struct WindowSize
{
    const char *name;
    QSize body;
    qreal ratio;
};

const WindowSize windowSizes[] = {
    {"1000x800", {1000, 800}, 1.0},
    {"1920x1080", {1920, 1080}, 1.0},
    {"3840x2160", {3840, 2160}, 1.0},
    {"2560x1440 at ratio 2", {2560, 1440}, 2.0},
};

// The widest map, the largest and the tall one.
const QStringView mapsChecked[] = {u"Région de l'Ardelis", u"Carte du Valmorin", u"Région de l'Iskar"};

int catalogueRow(QStringView title)
{
    for (int row = 0; row < mapCount; ++row) {
        if (mapCatalogue[size_t(row)].title == title)
            return row;
    }
    return -1;
}

// Settling may take a while in a sanitizer build; a view that cannot reach
// full detail fails as soon as the decoders are idle.
constexpr int settleTimeoutMs = 60000;

} // namespace

Q_DECLARE_METATYPE(Path)

class TestFullDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyViewEndsAtFullDetail_data();
    void everyViewEndsAtFullDetail();

private:
    MapView *openRow(int row, bool restFirst);
    void restOn(int row);
    void zoomNotch(MapView *view, int notches, QPoint at);
    void drag(MapView *view, QPoint from, QPoint to);
    enum class Check { TilesAtHand, Repainted };
    // Waits until the decoders are idle; false, with what is missing in
    // `why`, unless every visible tile of the level the zoom needs is at hand
    // and, checked Repainted, a repaint of the whole view draws each of them.
    bool settlesAtFullDetail(MapView *view, const QString &when, QString *why, Check check = Check::Repainted);
    // The whole map panned across at 100 %, a view-full at a time.
    bool panAcross(MapView *view, QString *why);

    std::optional<MapsDebugLog> m_log;  // made before the source: tells when its decoders are idle
    std::unique_ptr<PackageTileSource> m_tiles;
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
    MapListView *m_list = nullptr;
    QSet<TileKey> m_announced;  // every tile announced ready so far
};

void TestFullDetail::initTestCase()
{
    qRegisterMetaType<TileKey>();
    for (QStringView title : mapsChecked)
        QVERIFY2(catalogueRow(title) >= 0, qPrintable(title.toString()));
}

void TestFullDetail::init()
{
    // The tile source as the portal makes it, over the package beside the test.
    m_log.emplace();
    m_tiles = std::make_unique<PackageTileSource>();
    connect(m_tiles.get(), &TileSource::tileReady, this, [this](const TileKey &key) { m_announced.insert(key); });
    m_window = createMainWindow(m_portal.emplace().build());
    m_window->push(new ListCartes(*m_tiles));
    m_list = static_cast<ListCartes *>(m_window->top())->findChild<MapListView *>();
}

void TestFullDetail::cleanup()
{
    m_list = nullptr;
    m_window.reset();
    m_tiles.reset();
    m_log.reset();
    m_announced.clear();
}

// Rests the pointer on the list's row `row`, as on the way to clicking it, until
// what the list asks for ahead of the click has arrived.
void TestFullDetail::restOn(int row)
{
    QSignalSpy ready(m_tiles.get(), &TileSource::tileReady);
    QTest::mouseMove(m_list->viewport(), m_list->visualRect(m_list->model()->index(row, 0)).center());
    QVERIFY(QTest::qWaitFor([&] { return !ready.isEmpty() && tileDecodersIdle(*m_log); }, settleTimeoutMs));
}

MapView *TestFullDetail::openRow(int row, bool restFirst)
{
    if (restFirst) {
        restOn(row);
        if (QTest::currentTestFailed())
            return nullptr;
    }
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, m_list->visualRect(m_list->model()->index(row, 0)).center());
    auto *carte = qobject_cast<Carte *>(m_window->top());
    return carte ? carte->findChild<MapView *>() : nullptr;
}

void TestFullDetail::zoomNotch(MapView *view, int notches, QPoint at)
{
    QWheelEvent event(at, view->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

void TestFullDetail::drag(MapView *view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

bool TestFullDetail::settlesAtFullDetail(MapView *view, const QString &when, QString *why, Check check)
{
    const auto idle = [this] { return tileDecodersIdle(*m_log); };
    // Idle, then once more after whatever the last results set off.
    const bool settled = QTest::qWaitFor(idle, settleTimeoutMs) && (QCoreApplication::processEvents(), true)
        && QTest::qWaitFor(idle, settleTimeoutMs);

    const MapViewport &viewport = view->viewport();
    const auto *page = qobject_cast<const Page *>(m_window->top());
    const int row = page ? catalogueRow(pageTitle(*page->topBar())->text()) : -1;
    if (row < 0) {
        *why = when + QStringLiteral(": the page shown is no map of the catalogue");
        return false;
    }
    const QString map = mapCatalogue[size_t(row)].imagePath.toString();
    const MapPyramid pyramid = *m_tiles->pyramid(map);
    const int level = viewport.level(pyramid);
    const QList<TileKey> visible = viewport.visibleTiles(pyramid, map, level);
    int missing = 0, lost = 0;
    for (const TileKey &key : visible) {
        if (m_tiles->tile(key).isNull()) {
            ++missing;
            if (m_announced.contains(key))
                ++lost;
        }
    }
    *why = QStringLiteral("%1 at %2 %: %3 of %4 tiles of level %5 not at hand, %6 of them announced ready before; "
                          "decoders %7")
               .arg(when).arg(viewport.zoomPercent()).arg(missing).arg(visible.size()).arg(level).arg(lost)
               .arg(settled ? "idle" : "still busy");
    bool drawn = true;
    if (check == Check::Repainted) {
        MapsDebugLog::Paint report;
        {
            const MapsDebugLog log;
            view->grab();
            report = log.paints().value(log.paints().size() - 1);
        }
        drawn = report.map == map && report.tiles == visible.size() && report.level == level
            && report.standIns == 0 && report.blank == 0;
        *why += QStringLiteral("; repainted, %1 of %2 tiles of level %3 drawn from a coarser level and %4 blank")
                    .arg(report.standIns).arg(report.tiles).arg(report.level).arg(report.blank);
    }
    return settled && !visible.isEmpty() && missing == 0 && drawn && !view->isLoading();
}

bool TestFullDetail::panAcross(MapView *view, QString *why)
{
    // 100 % about the top left corner (or, when the whole map fits at a
    // larger zoom, that zoom), then rows of drags, a view-full apart,
    // to the right and back to the left, a view-full lower each time.
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(2, 2));  // QTest leaves the button down
    const MapViewport &viewport = view->viewport();
    if (viewport.isDefault()) {
        *why = QStringLiteral("the double click did not zoom");
        return false;
    }
    const int w = view->width(), h = view->height();
    const QPoint left(w / 20, h / 2), right(w - w / 20, h / 2);
    const QPoint top(w / 2, h / 20), bottom(w / 2, h - h / 20);
    bool rightwards = true;
    int step = 0;
    forever {
        forever {
            if (!settlesAtFullDetail(view, QStringLiteral("after drag %1").arg(step), why))
                return false;
            const QRectF before = viewport.mapRect();
            ++step;
            drag(view, rightwards ? right : left, rightwards ? left : right);
            if (viewport.mapRect() == before)
                break;
        }
        rightwards = !rightwards;
        const QRectF before = viewport.mapRect();
        drag(view, bottom, top);
        if (viewport.mapRect() == before)
            return true;
    }
}

void TestFullDetail::everyViewEndsAtFullDetail_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QSize>("body");
    QTest::addColumn<Path>("path");

    const struct
    {
        const char *name;
        Path path;
    } paths[] = {
        {"opened cold", Path::Cold},
        {"zoomed in and out notch by notch", Path::ZoomNotches},
        {"panned across at 100 %", Path::PanAt100},
        {"after every other map, zoomed", Path::AfterTheOthers},
    };
    const qreal ratio = qApp->devicePixelRatio();
    for (const WindowSize &size : windowSizes) {
        if (!qFuzzyCompare(size.ratio, ratio))
            continue;
        for (QStringView title : mapsChecked) {
            for (const auto &path : paths) {
                QTest::addRow("%s, %s, %s", qPrintable(title.toString()), size.name, path.name)
                    << catalogueRow(title) << size.body << path.path;
            }
        }
    }
}

void TestFullDetail::everyViewEndsAtFullDetail()
{
    QFETCH(int, row);
    QFETCH(QSize, body);
    QFETCH(Path, path);

    QVERIFY(showWithBody(m_window.get(), body));
    QString why;
    if (path == Path::AfterTheOthers) {
        // Each opened with the pointer resting on its row first, at full
        // detail, zoomed by four notches and at full detail again, then left.
        for (int other = 0; other < mapCount; ++other) {
            if (other == row)
                continue;
            MapView *view = openRow(other, true);
            QVERIFY(view);
            const QString name = mapCatalogue[size_t(other)].title.toString();
            QVERIFY2(settlesAtFullDetail(view, name + QStringLiteral(" opened"), &why, Check::TilesAtHand),
                     qPrintable(why));
            zoomNotch(view, 4, QPoint(view->width() / 3, view->height() / 3));
            QVERIFY2(settlesAtFullDetail(view, name + QStringLiteral(" zoomed"), &why, Check::TilesAtHand),
                     qPrintable(why));
            QVERIFY(clickBack(m_window.get()));
        }
    }

    MapView *view = openRow(row, path == Path::AfterTheOthers);
    QVERIFY(view);
    QCOMPARE(view->size(), body);
    QVERIFY2(settlesAtFullDetail(view, QStringLiteral("the default view"), &why), qPrintable(why));

    const MapViewport &viewport = view->viewport();
    const QPoint pointer(view->width() / 3, view->height() / 3);
    switch (path) {
    case Path::Cold:
        break;
    case Path::ZoomNotches: {
        // In to 400 %, then out until the whole map shows.
        for (int notch = 1; viewport.zoomPercent() < 400; ++notch) {
            zoomNotch(view, 1, pointer);
            QVERIFY2(settlesAtFullDetail(view, QStringLiteral("%1 notches in").arg(notch), &why), qPrintable(why));
        }
        for (int notch = 1;; ++notch) {
            const int before = viewport.zoomPercent();
            zoomNotch(view, -1, pointer);
            if (viewport.zoomPercent() == before)
                break;
            QVERIFY2(settlesAtFullDetail(view, QStringLiteral("%1 notches out").arg(notch), &why), qPrintable(why));
        }
        break;
    }
    case Path::PanAt100:
        QVERIFY2(panAcross(view, &why), qPrintable(why));
        break;
    case Path::AfterTheOthers:
        for (int notch = 1; notch <= 4; ++notch) {
            zoomNotch(view, 1, pointer);
            QVERIFY2(settlesAtFullDetail(view, QStringLiteral("%1 notches in").arg(notch), &why), qPrintable(why));
        }
        break;
    }
    // And it stays so.
    QVERIFY2(settlesAtFullDetail(view, QStringLiteral("in the end"), &why), qPrintable(why));
}

QTEST_MAIN(TestFullDetail)
#include "tst_fulldetail.moc"
