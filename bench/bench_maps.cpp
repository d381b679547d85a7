// Map benchmarks, driven through the real window with real clicks, wheel
// notches and drags. Prints one "figure <name> <value>" line per measurement;
// bench/run.sh runs it several times, at several window sizes, and summarises.
// The page body is 1000 x 800 logical pixels, or KORIV_BENCH_BODY (say
// 1920x1080); QT_SCALE_FACTOR sets the device pixel ratio. A map that is not
// at full detail after KORIV_BENCH_TIMEOUT_MS (default 30000) ends the process
// with an error. With KORIV_BENCH_GRAB=<dir>, a cold open also saves the map
// view as drawn at full detail into <dir>/map-<row>.png, then at 100 % about
// its centre into <dir>/map-<row>-100.png.
//
//   bench_maps cold <row>        one cold open of a map in this fresh process:
//                                click on its row to the default view painted
//                                in full detail
//   bench_maps cold-hovered <row>  the same, the pointer resting on the row
//                                150 ms before the click
//   bench_maps session           on "Carte du Valmorin": zoom steps, a pan over
//                                the whole map at 100 %, resizes
//   bench_maps big <package> <map>  the same for a map of a tile package made
//                                apart (the generated very large map)

#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "portal/CustomScrollViewPage.h"
#include "tiles/PackageTileSource.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "support/MapsDebugLog.h"
#include "support/WaitForMaps.h"
#include "ui/PageStack.h"
#include "app/PortalApplication.h"
#include "ui/Theme.h"
#include "ui/TopBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace koriv;

namespace {

constexpr int largest = 10;   // Valmorin, 4961 x 3508
int timeoutMs = 30000;
QSize body{1000, 800};
constexpr int frameMs = 16;     // the pace of a drag: one move per 60 Hz frame
constexpr int panStep = 40;     // logical pixels per move while dragging

void figure(const QByteArray &name, double value)
{
    std::printf("figure %s %.3f\n", name.constData(), value);
    std::fflush(stdout);
}

// Records the worst lateness of a 1 ms timer: how long the UI thread was busy.
class Heartbeat : public QObject
{
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = qMax(m_worst, now - m_last - 1'000'000);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    void reset()
    {
        m_last = m_clock.nsecsElapsed();
        m_worst = 0;
    }
    double worstMs() const { return m_worst / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

// A field of /proc/self/status in MB.
double statusMb(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).replace("kB", "").trimmed().toLongLong() / 1024.0;
    }
    return -1;
}

// Runs the event loop until `done` holds; false on timeout. Sleeps between
// events: a busy loop would take a core from the decoding threads.
bool spinUntil(const std::function<bool()> &done)
{
    QTimer wake;  // wakes the loop to check the timeout even when nothing happens
    wake.start(100);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Milliseconds from `action` to the end of the next paint in `window`, flush
// included (a zero timer posted from the paint runs after it).
class NextFrame : public QObject
{
public:
    double time(QWidget *window, const std::function<void()> &action)
    {
        m_done = false;
        m_window = window;
        QCoreApplication::instance()->installEventFilter(this);
        QElapsedTimer clock;
        clock.start();
        action();
        spinUntil([this] { return m_done; });
        return clock.nsecsElapsed() / 1e6;
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { m_done = true; });
        }
        return false;
    }

private:
    QWidget *m_window = nullptr;
    bool m_done = false;
};

// Watches a map view's paints: whether the map is now drawn in full detail,
// and how many paints left an area empty. A paint covers only what changed,
// often one tile's area, so it is full detail only when it drew no stand-in
// and every visible tile is at hand: each one's area was repainted when it
// arrived, in this paint or an earlier one. What a paint drew is read, as an
// admin would, from the view's "koriv.maps.paints" debug line, the only one
// turned on here.
class PaintWatch
{
public:
    explicit PaintWatch(MapView *view)
        : m_view(view)
    {
        Q_ASSERT(!current);
        current = this;
        QLoggingCategory::setFilterRules(QStringLiteral("koriv.maps.paints.debug=true"));
        m_previous = qInstallMessageHandler(&PaintWatch::handle);
    }
    ~PaintWatch()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        current = nullptr;
    }
    PaintWatch(const PaintWatch &) = delete;
    PaintWatch &operator=(const PaintWatch &) = delete;

    void restart()
    {
        clock.start();
        firstAt = fullAt = -1;
        full = false;
    }

    QElapsedTimer clock;
    qint64 firstAt = -1;
    qint64 fullAt = -1;
    bool full = false;
    int paints = 0;
    int blankFrames = 0;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (current && type == QtDebugMsg && QByteArrayView(context.category) == "koriv.maps.paints") {
            current->painted(message);
            return;
        }
        if (current && current->m_previous)
            current->m_previous(type, context, message);
    }

    void painted(const QString &line)
    {
        const std::optional<MapsDebugLog::Paint> paint = MapsDebugLog::parsePaint(line);
        if (!paint)
            return;
        ++paints;
        full = paint->tiles > 0 && paint->standIns == 0 && paint->blank == 0 && m_view && !m_view->isLoading();
        if (paint->blank > 0)
            ++blankFrames;
        if (full && fullAt < 0)
            fullAt = clock.nsecsElapsed();
        if (firstAt < 0)
            firstAt = clock.nsecsElapsed();
    }

    static inline PaintWatch *current = nullptr;
    QPointer<MapView> m_view;
    QtMessageHandler m_previous = nullptr;
};

class Driver
{
public:
    // The portal's window with its home page, `body` below the top bar.
    Driver()
        : m_window(createMainWindow(m_portal.build()))
    {
        show();
    }

    PageStack *window() const { return m_window.get(); }
    Heartbeat heartbeat;

    void openList()
    {
        const auto ktvs = std::find_if(portalTiles.begin(), portalTiles.end(), [](const PortalTile &t) {
            return t.action == TileAction::MapCatalogue;
        });
        auto *home = m_window->findChild<CustomScrollViewPage *>();
        TapArea *tap = home->findChild<Tile *>(ktvs->label.toString())->tapArea();
        QTest::mouseClick(tap, Qt::LeftButton, {}, tap->imageRect().center());
    }

    // Clicks on the map's row; the watch starts at the click. With `hoverMs`,
    // the pointer rests on the row that long first, as a hand on a mouse does.
    std::unique_ptr<PaintWatch> clickMap(int row, int hoverMs = 0)
    {
        MapListView *list = static_cast<ListCartes *>(m_window->top())->findChild<MapListView *>();
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        if (hoverMs > 0) {
            QTest::mouseMove(list->viewport(), at);
            settle(hoverMs);
        }
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        auto watch = std::make_unique<PaintWatch>(mapView());
        watch->clock = clock;
        return watch;
    }

    // Pushes a map page for `card` drawn from `tiles`; the watch starts at the push.
    std::unique_ptr<PaintWatch> pushMap(const KtvsCardData &card, TileSource &tiles)
    {
        QElapsedTimer clock;
        clock.start();
        m_window->push(new Carte(card, tiles));
        auto watch = std::make_unique<PaintWatch>(mapView());
        watch->clock = clock;
        return watch;
    }

    MapView *mapView() const { return static_cast<Carte *>(m_window->top())->findChild<MapView *>(); }

    // Pops the top page with its back control and waits until it is deleted.
    void back()
    {
        QPointer<QWidget> page = m_window->top();
        QToolButton *button = static_cast<Page *>(page.data())->topBar()->findChild<QToolButton *>(QStringLiteral("backButton"));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // Outside any event loop's exec(), deferred deletes wait to be sent.
        const bool deleted = spinUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.isNull();
        });
        if (!deleted)
            qFatal("a popped page was never deleted");
    }

    void settle(int ms = 100) { QTest::qWait(ms); }

private:
    void show()
    {
        m_window->resize(body.width(), body.height() + theme::topBarHeight);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the window was never exposed");
    }

    KorivPortal m_portal;
    std::unique_ptr<PageStack> m_window;
};

void waitForFullDetail(const PaintWatch &watch, const char *what)
{
    if (!spinUntil([&] { return watch.fullAt >= 0; }))
        qFatal("%s never painted in full detail", what);
}

void resetPeakRss()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        qWarning("cannot reset the peak RSS");
}

int cold(int row, int hoverMs)
{
    Driver driver;
    driver.openList();
    driver.settle(300);
    driver.heartbeat.reset();
    const auto watch = driver.clickMap(row, hoverMs);
    waitForFullDetail(*watch, "the map");
    const QByteArray name = QByteArray::number(row);
    if (hoverMs > 0) {
        figure("map_cold_hovered_ms." + name, watch->fullAt / 1e6);
        return 0;
    }
    figure("map_cold_first_ms." + name, watch->firstAt / 1e6);
    figure("map_cold_ms." + name, watch->fullAt / 1e6);
    figure("ui_stall_open_ms", driver.heartbeat.worstMs());
    // The view as drawn, for comparing two builds pixel by pixel: the default
    // view, then 100 % about its centre.
    if (const QString dir = qEnvironmentVariable("KORIV_BENCH_GRAB"); !dir.isEmpty()) {
        MapView *view = driver.mapView();
        const auto save = [&](const QString &file) {
            if (!view->grab().save(file))
                qFatal("cannot write %s", qPrintable(file));
        };
        save(dir + QStringLiteral("/map-%1.png").arg(row));
        watch->restart();
        QTest::mouseDClick(view, Qt::LeftButton, {}, view->rect().center());
        waitForFullDetail(*watch, "100 %");
        save(dir + QStringLiteral("/map-%1-100.png").arg(row));
    }
    return 0;
}

// Zoom steps, a pan over the whole map at 100 % and resizes, on the map at
// the top of the driver's window; figure names end in `suffix`.
void exercise(Driver &driver, PaintWatch &watch, const QByteArray &suffix)
{
    MapView *view = driver.mapView();
    PageStack *window = driver.window();
    NextFrame frame;

    // One Ctrl+wheel notch at a time, in about the pointer, then out again.
    const QPointF pointer(body.width() * 0.43, body.height() * 0.3875);
    for (int notch : {120, 120, 120, 120, 120, 120, 120, -120, -120, -120}) {
        driver.settle(150);
        watch.restart();
        const double first = frame.time(window, [&] {
            QWheelEvent wheel(pointer, view->mapToGlobal(pointer), {}, {0, notch}, Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        });
        waitForFullDetail(watch, "a zoom step");
        figure("zoom_first_frame_ms" + suffix, first);
        figure("zoom_full_detail_ms" + suffix, watch.fullAt / 1e6);
    }

    // 100 % at the top left corner, then a drag over the whole map in rows.
    QTest::keyClick(view, Qt::Key_0);
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(1, 1));
    watch.restart();
    waitForFullDetail(watch, "100 %");
    driver.settle(300);
    resetPeakRss();
    const QSizeF shown = view->viewport().mapRect().size();
    const int across = int(std::ceil((shown.width() - body.width()) / panStep));
    const int down = int(std::ceil((shown.height() - body.height()) / (body.height() * 0.75)));
    const int blankBefore = watch.blankFrames;
    int frames = 0;
    QPoint at(body.width() / 2, body.height() / 2);
    const auto move = [&](QPoint delta) {
        QElapsedTimer pace;
        pace.start();
        const double ms = frame.time(window, [&] {
            at += delta;
            QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(view, &event);
            // A frame even where the map is at its edge and does not move;
            // what the move itself repaints is the view's own choice.
            view->update(QRect(0, 0, 1, 1));
        });
        figure("pan_frame_ms" + suffix, ms);
        ++frames;
        // The rest of the frame: the event loop takes the tiles that arrive.
        while (pace.elapsed() < frameMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, frameMs - int(pace.elapsed()));
    };
    for (int row = 0; row <= down; ++row) {
        const int direction = row % 2 == 0 ? -1 : 1;
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        for (int i = 0; i < across; ++i)
            move({direction * panStep, 0});
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        at = QPoint(body.width() / 2, body.height() - 50);
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        for (int i = 0; i < int(body.height() * 0.75 / panStep); ++i)
            move({0, -panStep});
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        at = QPoint(body.width() / 2, body.height() / 2);
    }
    figure("pan_frames" + suffix, frames);
    figure("pan_blank_frames" + suffix, watch.blankFrames - blankBefore);
    figure("pan_peak_rss_mb" + suffix, statusMb("VmHWM:"));

    // Back to the default view, then the window resized: first frame, then
    // full detail at the new width.
    QTest::keyClick(view, Qt::Key_0);
    const QSize start = window->size();
    for (int width : {820, 980, 700, 900, 760}) {
        driver.settle(300);
        watch.restart();
        driver.heartbeat.reset();
        const double first = frame.time(window, [&] { window->resize(width * body.width() / 1000, start.height()); });
        waitForFullDetail(watch, "a resize");
        figure("resize_first_frame_ms" + suffix, first);
        figure("resize_settled_ms" + suffix, watch.fullAt / 1e6);
        figure("ui_stall_resize_ms" + suffix, driver.heartbeat.worstMs());
    }
    window->resize(start);
}

int session()
{
    Driver driver;
    driver.openList();
    driver.settle(300);
    auto watch = driver.clickMap(largest);
    waitForFullDetail(*watch, "Valmorin");
    exercise(driver, *watch, ".valmorin");
    return 0;
}

int big(const QString &package, const QString &map)
{
    Driver driver;
    const auto source = std::make_unique<PackageTileSource>(package, QByteArray(), 0, PackageTileSource::Options());
    PackageTileSource &tiles = *source;
    waitForMaps(tiles);
    const std::optional<MapPyramid> pyramid = tiles.pyramid(map);
    if (!pyramid)
        qFatal("no map %s in %s", qPrintable(map), qPrintable(package));
    figure("big_megapixels", pyramid->natural.width() * double(pyramid->natural.height()) / 1e6);
    const KtvsCardData card{u"Carte générée", map};
    driver.settle(300);
    auto watch = driver.pushMap(card, tiles);
    waitForFullDetail(*watch, "the generated map");
    figure("map_cold_ms.big", watch->fullAt / 1e6);
    exercise(driver, *watch, ".big");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    PortalApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (const QByteArray size = qgetenv("KORIV_BENCH_BODY"); !size.isEmpty()) {
        const QList<QByteArray> sides = size.split('x');
        body = sides.size() == 2 ? QSize(sides.at(0).toInt(), sides.at(1).toInt()) : QSize();
        if (body.isEmpty())
            qFatal("KORIV_BENCH_BODY must read <width>x<height>, not %s", size.constData());
    }
    if (const int ms = qEnvironmentVariableIntValue("KORIV_BENCH_TIMEOUT_MS"); ms > 0)
        timeoutMs = ms;
    if (args.size() == 3 && args.at(1) == QLatin1String("cold"))
        return cold(args.at(2).toInt(), 0);
    // The pointer rests 150 ms on the row before the click: the list asks
    // for the map's first tiles ahead of it.
    if (args.size() == 3 && args.at(1) == QLatin1String("cold-hovered"))
        return cold(args.at(2).toInt(), 150);
    if (args.size() == 2 && args.at(1) == QLatin1String("session"))
        return session();
    if (args.size() == 4 && args.at(1) == QLatin1String("big"))
        return big(args.at(2), args.at(3));
    std::fprintf(stderr, "usage: bench_maps cold <row> | session | big <package> <map>\n");
    return 2;
}
