// Measures how long a map takes from the click on its row to its first paint,
// and the UI thread's longest stall meanwhile (a 1 ms heartbeat's worst
// lateness). Not a test: run it by hand, under Xvfb or offscreen, and read the
// table it prints.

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

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

using namespace koriv;

namespace {

// Records the worst lateness of a 1 ms timer: how long the UI thread was busy.
class Heartbeat : public QObject
{
public:
    Heartbeat()
    {
        // A coarse timer may drift by 5% of its interval or be merged with others; precise timing
        // keeps that drift out of the lateness measured here.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            // A tick is due 1 ms after the one before, so whatever exceeds that in the gap is time
            // the thread was busy: ticks 17 ms apart count as 16 ms late. An early tick gives a
            // negative value, which qMax drops.
            m_worst = qMax(m_worst, now - m_last - 1'000'000);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    // Starts a new measurement from this moment, so that a stall before the call is not charged to
    // the next case.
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

struct Bench
{
    PageStack *window;
    Heartbeat heartbeat;
    QTextStream out{stdout};

    // Entry 1 of the stack is the list page, with the portal below it. The casts are unchecked, so
    // this may be called only once main's click on the tile has opened the list.
    MapListView *list() const { return static_cast<ListCartes *>(window->entryAt(1))->list(); }
    QPoint rowCentre(int row) const { return list()->visualRect(list()->model()->index(row, 0)).center(); }

    void back()
    {
        QToolButton *button = static_cast<Page *>(window->top())->topBar()->backButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTest::qWait(200);
    }

    // Click on `row`, then wait for the map's first exact paint.
    void clickAndTime(int row, const char *label)
    {
        // Lets work left over from the previous case run out before the clocks start.
        QTest::qWait(300);
        heartbeat.reset();
        QElapsedTimer clock;
        clock.start();
        // The click is delivered synchronously, so the map page is already on top of the stack
        // when the next line fetches its view.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(row));
        MapView *view = static_cast<Carte *>(window->top())->mapView();
        QEventLoop loop;
        qint64 paintedAt = -1;
        // Only the first paint sets the time. With the loop as context, the connection ends with
        // this call, before the locals captured by reference go.
        QObject::connect(view, &MapView::mapPainted, &loop, [&] {
            if (paintedAt < 0)
                paintedAt = clock.nsecsElapsed();
            loop.quit();
        });
        // Gives up after 20 s, leaving paintedAt at -1.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (paintedAt < 0)
            loop.exec();
        out << QStringLiteral("%1 | %2 | %3 ms | %4 ms\n")
                   .arg(mapEntry(row).title, -26)
                   .arg(QLatin1String(label), -22)
                   .arg(paintedAt / 1e6, 7, 'f', 1)
                   .arg(heartbeat.worstMs(), 6, 'f', 1);
        out.flush();
    }

    // Opens the map, then narrows the window by 20 px twenty times, 400 px in all: from 1100 to
    // 700. The stall covers the whole run, the printed time only the wait after the last step.
    void resizeWhileShown(int row)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(row));
        MapView *view = static_cast<Carte *>(window->top())->mapView();
        QTest::qWait(1500);
        const QSize start = window->size();
        heartbeat.reset();
        QElapsedTimer clock;
        clock.start();
        for (int step = 1; step <= 20; ++step) {
            window->resize(start.width() - step * 20, start.height());
            QTest::qWait(16);
        }
        const qint64 lastStep = clock.nsecsElapsed();
        while (!view->showsExactSize() && clock.elapsed() < 20000)
            QTest::qWait(1);
        out << QStringLiteral("%1 | %2 | %3 ms | %4 ms  (settled after the last step)\n")
                   .arg(mapEntry(row).title, -26)
                   .arg(QLatin1String("resize, 20 steps"), -22)
                   .arg((clock.nsecsElapsed() - lastStep) / 1e6, 7, 'f', 1)
                   .arg(heartbeat.worstMs(), 6, 'f', 1);
        window->resize(start);
        back();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::unique_ptr<PageStack> window = createMainWindow(KorivPortal().build());
    window->resize(1100, 850);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;

    // The position in portalTiles doubles as the tile's number on the page.
    const auto ktvs = std::find_if(portalTiles.begin(), portalTiles.end(),
                                   [](const PortalTile &t) { return t.action == TileAction::MapCatalogue; });
    TapArea *tap = window->findChild<CustomScrollViewPage *>()->tile(int(ktvs - portalTiles.begin()))->tapArea();
    QTest::mouseClick(tap, Qt::LeftButton, {}, tap->imageRect().center());

    Bench bench{window.get()};
    MapImageLoader &loader = MapImageLoader::instance();
    bench.out << "platform " << QGuiApplication::platformName() << ", window " << window->width() << "x"
              << window->height() << "\nmap                        | case                   | click to paint | worst UI stall\n";
    for (int row : {11, 10}) {
        loader.clearCache();
        bench.clickAndTime(row, "cold");
        bench.back();
        // The cache is not cleared since the cold run, so this one measures what the cache saves.
        bench.clickAndTime(row, "reopened");
        bench.back();

        loader.clearCache();
        // The spy must exist before the pointer moves, or a quick decode could go unnoticed and
        // the wait would last its full 20 s.
        QSignalSpy decoded(&loader, &MapImageLoader::decoded);
        QTest::mouseMove(bench.list()->viewport(), bench.rowCentre(row));
        decoded.wait(20000);
        bench.clickAndTime(row, "after hover prefetch");
        bench.back();
    }
    loader.clearCache();
    bench.resizeWhileShown(10);
    return 0;
}
