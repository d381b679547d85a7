// Writes the fuzzers' seed corpora: small packages of generated maps, cut by
// the tiler's own writer, and single tiles, each valid or nearly so.
//
// Usage: make_fuzz_seeds CORPUS_DIR   (writes its tileindex/, tilepackage/
// and tiledecode/ folders; run-fuzzers.sh reads them from tests/fuzz/corpus)

#include "PyramidWriter.h"

#include "tiles/TileCodec.h"
#include "tiles/TilePackageFormat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <limits>

namespace tp = koriv::tilepackage;

namespace {

// Bands of 4 x 4 pixels, so that the tiles stay small; translucent on request.
QImage rampMap(QSize size, bool translucent)
{
    QImage image(size, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x / 4 * 16, y / 4 * 16, 90, translucent ? 128 + x / 4 * 8 : 255));
    }
    return image;
}

struct SeedMap
{
    QString assetPath;
    QImage image;
    QList<koriv::MapPlace> places = {};
};

QByteArray package(const QList<SeedMap> &maps, int tileSize, const QTemporaryDir &work)
{
    const QString path = work.filePath(QStringLiteral("seed.pak"));
    PyramidWriter writer(path, tileSize);
    QString error;
    bool written = writer.open(&error);
    for (qsizetype i = 0; written && i < maps.size(); ++i) {
        const QString image = work.filePath(QStringLiteral("map%1.png").arg(i));
        written = maps[i].image.save(image) && writer.add(maps[i].assetPath, image, &error, maps[i].places);
    }
    QFile file(path);
    if (!written || !writer.finish(&error) || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", qPrintable(error));
        std::exit(1);
    }
    return file.readAll();
}

// `package` with its first tile placed at `offset` by its index, the
// digests made to match.
QByteArray withFirstTileAt(const QByteArray &package, qint64 offset)
{
    QString error;
    const auto header = tp::readHeader(package.first(tp::headerSize), package.size(), &error);
    auto index = tp::readIndex(package.sliced(header->indexOffset), *header, &error);
    index->tiles[0].offset = offset;
    const QByteArray indexBytes = tp::writeIndex(*index);
    const QByteArray digest = QCryptographicHash::hash(indexBytes, QCryptographicHash::Sha1);
    return tp::writeHeader({header->indexOffset, indexBytes.size(), digest})
        + package.sliced(tp::headerSize, header->indexOffset - tp::headerSize) + indexBytes;
}

// `package` as the tiler of version 2 wrote it: no places.
QByteArray asVersion2(const QByteArray &package)
{
    QString error;
    const auto header = tp::readHeader(package.first(tp::headerSize), package.size(), &error);
    const auto index = tp::readIndex(package.sliced(header->indexOffset), *header, &error);
    const QByteArray indexBytes = tp::writeIndex(*index, 2);
    const QByteArray digest = QCryptographicHash::hash(indexBytes, QCryptographicHash::Sha1);
    return tp::writeHeader({header->indexOffset, indexBytes.size(), digest, 2})
        + package.sliced(tp::headerSize, header->indexOffset - tp::headerSize) + indexBytes;
}

// A tile as fuzz_tiledecode reads it: its expected size, then its bytes.
QByteArray tileSeed(QSize expected, const QByteArray &bytes)
{
    return QByteArray(1, char(expected.width() - 1)) + char(expected.height() - 1) + bytes;
}

void save(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QDir folder(const QString &root, const QString &name)
{
    QDir dir(root);
    dir.mkpath(name);
    return QDir(dir.filePath(name));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_DIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir work;

    // 48 x 40 in tiles of 16: three levels.
    const QByteArray opaque = package({{"images/carteKTVS-a.png", rampMap({48, 40}, false)}}, 16, work);
    const QByteArray translucent = package({{"images/carteKTVS-b.png", rampMap({37, 21}, true)}}, 16, work);
    const QByteArray twoMaps = package({{"images/carteKTVS-c.png", rampMap({16, 16}, false)},
                                        {"images/carteKTVS-d.png", rampMap({17, 40}, true)}}, 16, work);
    const QByteArray oneTile = package({{"images/carteKTVS-e.png", rampMap({30, 20}, false)}}, 32, work);
    // Places on two maps, at their corners and with accents.
    const QByteArray places = package(
        {{"images/carteKTVS-f.png", rampMap({40, 30}, false),
          {{QStringLiteral("CHARENNE"), QStringLiteral("ville"), {39, 29}},
           {QStringLiteral("Saint-Étienne-d’Ysmer"), QStringLiteral("village"), {0, 0}}}},
         {"images/carteKTVS-g.png", rampMap({20, 20}, false), {{QStringLiteral("Lac"), QStringLiteral("lac"), {5, 6}}}}},
        16, work);
    // The same as the first, a tile damaged and the digests kept as they
    // are (bit 0 of the reserved word): fuzz_tilepackage reads it as is.
    QByteArray damaged = opaque;
    damaged[tp::headerSize + 20] = char(damaged[tp::headerSize + 20] ^ 0x10);
    qToLittleEndian<quint32>(1, damaged.data() + 12);
    // Offsets that overflowed the reader's checks once added to a length.
    constexpr qint64 farthest = std::numeric_limits<qint64>::max();
    QByteArray indexPastAll = oneTile;
    qToLittleEndian<qint64>(farthest, indexPastAll.data() + 16);
    const QByteArray tilePastAll = withFirstTileAt(oneTile, farthest - 8);
    for (const QString &target : {QStringLiteral("tileindex"), QStringLiteral("tilepackage")}) {
        const QDir dir = folder(root, target);
        save(dir, "opaque-three-levels.pak", opaque);
        save(dir, "translucent-two-levels.pak", translucent);
        save(dir, "two-maps.pak", twoMaps);
        save(dir, "one-tile.pak", oneTile);
        save(dir, "cut-short.pak", opaque.first(opaque.size() - 7));
        save(dir, "index-past-every-offset.pak", indexPastAll);
        save(dir, "tile-past-every-offset.pak", tilePastAll);
        save(dir, "places.pak", places);
        save(dir, "version-2.pak", asVersion2(twoMaps));
    }
    save(folder(root, "tilepackage"), "damaged-tile-digests-kept.pak", damaged);

    const QDir tiles = folder(root, "tiledecode");
    const QImage map = rampMap({256, 256}, false);
    save(tiles, "opaque-16.tile", tileSeed({16, 16}, koriv::encodeTile(map.copy(0, 0, 16, 16))));
    save(tiles, "translucent-16.tile", tileSeed({16, 16}, koriv::encodeTile(rampMap({16, 16}, true))));
    save(tiles, "edge-13x7.tile", tileSeed({13, 7}, koriv::encodeTile(map.copy(100, 3, 13, 7))));
    QImage flat(256, 256, QImage::Format_RGB32);
    flat.fill(qRgb(40, 90, 160));
    save(tiles, "flat-256.tile", tileSeed({256, 256}, koriv::encodeTile(flat)));
    const QByteArray cut = koriv::encodeTile(map.copy(0, 0, 16, 16));
    save(tiles, "cut-short.tile", tileSeed({16, 16}, cut.first(cut.size() / 2)));
    save(tiles, "declares-another-size.tile", tileSeed({16, 8}, koriv::encodeTile(map.copy(0, 0, 16, 16))));
    return 0;
}
