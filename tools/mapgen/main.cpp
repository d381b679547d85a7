// mapgen: draws the catalogue of regional maps of Koriv and writes them as PNG,
// each with the names placed on it beside it (<image>.places.tsv).
//
// Usage: mapgen <output-directory> [map-code ...]
// Without codes every map of the catalogue is generated; the code BENCH-A0
// draws the large sheet the benchmarks use, which is not part of it.

#include "catalogue.h"
#include "mapdraw.h"
#include "pngout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

namespace {

bool wanted(const MapSpec& spec, const QStringList& codes)
{
    return codes.isEmpty() || codes.contains(spec.code);
}

bool generate(const MapSpec& spec, const QDir& dir)
{
    QElapsedTimer timer;
    timer.start();
    Gazetteer places;
    const QImage image = drawMap(spec, &places);
    QString error;
    const QString path = dir.filePath(spec.fileName);
    if (!savePng(image, path, &error)) {
        std::fprintf(stderr, "mapgen: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    // The names placed on it, for the portal's place finder.
    const QString sidecar = path + QStringLiteral(".places.tsv");
    if (!saveGazetteer(places, sidecar, &error)) {
        std::fprintf(stderr, "mapgen: cannot write %s: %s\n", qPrintable(sidecar), qPrintable(error));
        return false;
    }
    std::printf("%-32s %5d x %-5d %6.1f s\n", qPrintable(spec.fileName), image.width(), image.height(),
                timer.elapsed() / 1000.0);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: mapgen <output-directory> [map-code ...]\n");
        return 2;
    }
    const QDir dir(args.takeFirst());
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "mapgen: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    QElapsedTimer total;
    total.start();
    bool ok = true;
    for (const MapSpec& spec : mapCatalogue())
        if (wanted(spec, args))
            ok = generate(spec, dir) && ok;
    if (args.contains(benchmarkSpec().code))
        ok = generate(benchmarkSpec(), dir) && ok;
    std::printf("total %.1f s\n", total.elapsed() / 1000.0);
    return ok ? 0 : 1;
}
