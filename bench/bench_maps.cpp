// Map benchmarks, driven through the real window with real clicks. Prints one
// "figure <name> <value>" line per measurement; bench/run.sh runs it several
// times and summarises.
//
//   bench_maps cold <row>   one cold open of a map in this fresh process, then
//                           Qt's own decode of the same file at the shown size
//   bench_maps session      reopening, memory over many opens, resizing

#include "KorivPortal.h"
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapCatalogue.h"
#include "maps/MapImageLoader.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "portal/Tile.h"
#include "ui/PageStack.h"
#include "ui/PortalApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

using namespace koriv;

namespace {

constexpr int smallest = 11;  // Triangle, 960 x 720
constexpr int typical = 0;    // Orvanne, 2400 x 1700
constexpr int largest = 10;   // Valmorin, 4961 x 3508
constexpr int timeoutMs = 30000;

const char *shortName(int row)
{
    switch (row) {
    case smallest: return "triangle";
    case typical: return "orvanne";
    case largest: return "valmorin";
    }
    return "other";
}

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

class Driver
{
public:
    Driver()
        : m_window(createMainWindow(KorivPortal().build()))
    {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the window was never exposed");
    }

    PageStack *window() const { return m_window.get(); }
    Heartbeat heartbeat;

    void openList()
    {
        const auto ktvs = std::find_if(portalTiles.begin(), portalTiles.end(), [](const PortalTile &t) {
            return t.action == TileAction::MapCatalogue;
        });
        auto *home = m_window->findChild<CustomScrollViewPage *>();
        TapArea *tap = home->tile(int(ktvs - portalTiles.begin()))->tapArea();
        QTest::mouseClick(tap, Qt::LeftButton, {}, tap->imageRect().center());
    }

    // Clicks on the map's row and waits for its first exact paint; the time
    // from the click, in ms.
    double openMap(int row)
    {
        MapListView *list = static_cast<ListCartes *>(m_window->top())->list();
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        MapView *view = static_cast<Carte *>(m_window->top())->mapView();
        qint64 paintedAt = -1;
        QObject::connect(view, &MapView::mapPainted, view, [&] {
            if (paintedAt < 0)
                paintedAt = clock.nsecsElapsed();
        });
        if (!spinUntil([&] { return paintedAt >= 0; }))
            qFatal("map %d never painted", row);
        return paintedAt / 1e6;
    }

    MapView *mapView() const { return static_cast<Carte *>(m_window->top())->mapView(); }

    // Pops the top page with its back control and waits until it is deleted.
    void back()
    {
        QPointer<QWidget> page = m_window->top();
        QToolButton *button = static_cast<Page *>(page.data())->topBar()->backButton();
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
    std::unique_ptr<PageStack> m_window;
};

// Qt's own decode of the map at the size the view shows it, in ms. It runs
// as the portal's decode does: on a worker thread while the UI thread keeps
// its event loop (and the heartbeat) going.
double qtDecodeMs(int row, const MapView *view)
{
    double ms = -1;
    QImage image;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QElapsedTimer clock;
        clock.start();
        QImageReader reader(QStringLiteral(":/") + mapEntry(row).imagePath.toString());
        const QSize pixels = MapImageLoader::decodeSize(reader.size(), view->width(), view->devicePixelRatioF());
        if (pixels != reader.size())
            reader.setScaledSize(pixels);
        image = reader.read();
        ms = clock.nsecsElapsed() / 1e6;
    }));
    worker->start();
    spinUntil([&] { return worker->isFinished(); });
    if (image.isNull())
        qFatal("Qt could not decode map %d", row);
    return ms;
}

int cold(int row)
{
    Driver driver;
    driver.openList();
    driver.settle(300);
    const bool canResetPeak = QFile::exists(QStringLiteral("/proc/self/clear_refs"));
    if (row == largest && canResetPeak) {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
            qWarning("cannot reset the peak RSS");
    }
    driver.heartbeat.reset();
    const double ms = driver.openMap(row);
    const double stall = driver.heartbeat.worstMs();
    const QByteArray name = shortName(row);
    figure("map_cold_ms." + name, ms);
    if (row == largest)
        figure("peak_rss_largest_open_mb", statusMb("VmHWM:"));
    const double qt = qtDecodeMs(row, driver.mapView());
    figure("qt_decode_ms." + name, qt);
    figure("map_cold_ratio." + name, ms / qt);
    figure("ui_stall_open_ms", stall);
    return 0;
}

// Widths the window is resized to; none is the starting width, so each
// resize needs new pixels.
constexpr int resizeWidths[] = {820, 780, 740, 700, 660};

void resizing(Driver &driver)
{
    PageStack *window = driver.window();
    const QSize start = window->size();
    NextFrame frame;
    for (int width : resizeWidths) {
        driver.settle();
        figure("resize_home_ms", frame.time(window, [&] { window->resize(width, start.height()); }));
    }
    window->resize(start);
    driver.settle();

    driver.openList();
    driver.openMap(largest);
    for (int width : resizeWidths) {
        driver.settle(300);
        MapView *view = driver.mapView();
        QElapsedTimer clock;
        clock.start();
        qint64 exactAt = -1;
        const auto connection = QObject::connect(view, &MapView::mapPainted, view, [&] {
            if (exactAt < 0)
                exactAt = clock.nsecsElapsed();
        });
        driver.heartbeat.reset();
        const double standIn = frame.time(window, [&] { window->resize(width, start.height()); });
        spinUntil([&] { return exactAt >= 0; });
        QObject::disconnect(connection);
        figure("resize_map_standin_ms", standIn);
        figure("resize_map_settled_ms", exactAt / 1e6);
        figure("ui_stall_resize_ms", driver.heartbeat.worstMs());
    }
    window->resize(start);
    driver.back();
    driver.back();
}

int session()
{
    Driver driver;
    driver.openList();
    driver.settle(300);
    driver.heartbeat.reset();

    // Every map twice: decoded the first time, from the cache the second.
    double worstReopen = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < int(mapCatalogue.size()); ++row) {
            const double ms = driver.openMap(row);
            if (pass == 1) {
                worstReopen = qMax(worstReopen, ms);
                if (row == smallest || row == typical || row == largest)
                    figure(QByteArray("map_reopen_ms.") + shortName(row), ms);
            }
            driver.back();
        }
    }
    figure("map_reopen_worst_of_12_ms", worstReopen);
    driver.settle(500);
    figure("rss_after_all_maps_twice_mb", statusMb("VmRSS:"));

    // Push and pop the list and a map page, back to the home page each time.
    driver.back();
    const auto cycle = [&driver](int i) {
        driver.openList();
        driver.openMap(i % int(mapCatalogue.size()));
        driver.back();
        driver.back();
    };
    for (int i = 0; i < 20; ++i)
        cycle(i);
    driver.settle(300);
    const double before = statusMb("VmRSS:");
    for (int i = 0; i < 200; ++i)
        cycle(i);
    driver.settle(300);
    figure("rss_growth_200_cycles_mb", statusMb("VmRSS:") - before);
    figure("ui_stall_open_ms", driver.heartbeat.worstMs());

    resizing(driver);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    PortalApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("cold"))
        return cold(args.at(2).toInt());
    if (args.size() == 2 && args.at(1) == QLatin1String("session"))
        return session();
    std::fprintf(stderr, "usage: bench_maps cold <row> | session\n");
    return 2;
}
