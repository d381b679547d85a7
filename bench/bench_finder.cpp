// The place finder over every name of the twelve maps, as packed with the
// portal: each name typed letter by letter, first into the index alone, then
// into the finder's field as a user types (the search, the results refilled
// and laid out). Prints "figure <name> <value>" lines for bench/run.sh.

#include "catalogue/MapCatalogue.h"
#include "maps/find/PlaceFinder.h"
#include "maps/find/PlaceIndex.h"
#include "tiles/PackageTileSource.h"
#include "app/PortalApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace koriv;

namespace {

constexpr int typedAtMost = 12;  // letters typed of each name

void figure(const char *name, double value)
{
    std::printf("figure %s %.4f\n", name, value);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double percentile99(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

} // namespace

int main(int argc, char **argv)
{
    PortalApplication app(argc, argv);
    PackageTileSource tiles;
    QSignalSpy known(&tiles, &TileSource::mapsKnown);
    tiles.prepare();
    if (!tiles.knowsMaps() && !known.wait(30000)) {
        std::fprintf(stderr, "bench_finder: the map package never opened\n");
        return 1;
    }
    const PlaceIndex index = PlaceIndex::of(tiles);
    figure("finder_names", double(index.size()));

    // Every name of every map, and the maps' titles.
    QStringList names;
    for (const KtvsCardData &card : mapCatalogue) {
        names << card.title.toString();
        for (const MapPlace &place : tiles.places(card.imagePath.toString()))
            names << place.name;
    }
    QList<double> searchMs;
    qsizetype sink = 0;
    for (const QString &name : std::as_const(names)) {
        for (int n = 1; n <= std::min<int>(typedAtMost, name.size()); ++n) {
            QElapsedTimer timer;
            timer.start();
            const PlaceIndex::Matches matches = index.find(QStringView(name).first(n), PlaceFinder::shownAtMost);
            searchMs << timer.nsecsElapsed() / 1e6;
            sink += matches.total;
        }
    }
    figure("finder_search_ms", median(searchMs));
    figure("finder_search_p99_ms", percentile99(searchMs));
    figure("finder_search_max_ms", *std::max_element(searchMs.cbegin(), searchMs.cend()));

    QWidget page;
    page.resize(1000, 800);
    PlaceFinder finder(tiles, &page);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return 1;
    finder.open();
    QLineEdit *field = finder.findChild<QLineEdit *>("placeField");
    QList<double> keyMs;
    for (const QString &name : std::as_const(names)) {
        field->clear();
        for (int n = 0; n < std::min<int>(typedAtMost, name.size()); ++n) {
            QElapsedTimer timer;
            timer.start();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(name.at(n)));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(name.at(n)));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
            keyMs << timer.nsecsElapsed() / 1e6;
        }
    }
    figure("finder_keystroke_ms", median(keyMs));
    figure("finder_keystroke_p99_ms", percentile99(keyMs));
    figure("finder_keystrokes", double(keyMs.size()));
    std::fflush(stdout);
    return sink < 0;
}
