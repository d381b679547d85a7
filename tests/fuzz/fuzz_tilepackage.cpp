// Fuzzes a whole map package opened and read through the tile source, as a
// map view reads it: the input is the package file. Before it is written to
// disk, the digests it carries are made to match (the index's in the header,
// each tile's in the index), so that mutations reach the index and the tiles
// rather than ending at a digest; an input with bit 0 of the header's
// reserved word set keeps its digests as they are, to reach the refusals.
//
// The source then asks for some tiles of every map the index names. Each
// one asked for is answered; each tile announced is at hand and the size of
// its place; each map's pyramid is the one in the index.

#include "FuzzSupport.h"

#include "support/MapsDebugLog.h"
#include "support/TileSourceLines.h"
#include "support/WaitForMaps.h"
#include "tiles/PackageTileSource.h"
#include "tiles/TilePackageFormat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <optional>

using namespace koriv;
namespace tp = koriv::tilepackage;

namespace {

constexpr int reservedAt = 12;
constexpr int digestAt = tp::headerSize - tp::digestSize;
constexpr int tileRecordSize = 16 + tp::digestSize;  // offset, size, digest
constexpr int mapsAsked = 4;
constexpr qsizetype keysAsked = 48;
const QString unnamedMap = QStringLiteral("images/carteKTVS-fuzz.png");

// The sources' debug lines, those of one input at a time.
MapsDebugLog *debugLog = nullptr;

QByteArray sha1(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// The index of `package`, read as the reader would once its digest matched;
// `header` is left as it was when the header is refused.
std::optional<tp::Index> indexOf(const QByteArray &package, tp::Header *header)
{
    if (package.size() < tp::headerSize)
        return {};
    QString error;
    const auto read = tp::readHeader(package.first(tp::headerSize), package.size(), &error);
    if (!read)
        return {};
    *header = *read;
    return tp::readIndex(package.sliced(header->indexOffset), *header, &error);
}

// Gives every tile and the index the digests of their bytes. The tile
// records end the index, one after another (TilePackageFormat.h).
void matchDigests(QByteArray &package)
{
    if (package.size() < tp::headerSize || qFromLittleEndian<quint32>(package.constData() + reservedAt) & 1)
        return;
    tp::Header header;
    const auto index = indexOf(package, &header);
    if (header.indexSha1.isEmpty())
        return;  // no header to give a digest to
    if (index) {
        qint64 record = package.size() - index->tiles.size() * tileRecordSize;
        for (const tp::PackedTile &tile : index->tiles) {
            package.replace(record + 16, tp::digestSize, sha1(QByteArrayView(package).sliced(tile.offset, tile.size)));
            record += tileRecordSize;
        }
    }
    package.replace(digestAt, tp::digestSize, sha1(QByteArrayView(package).sliced(header.indexOffset)));
}

// Some tiles of `map`: each level's corners, and one beyond its edge.
void addKeys(const QString &map, const MapPyramid &p, QList<TileKey> &keys)
{
    for (int level = 0; level <= p.levels; ++level) {
        const int columns = p.columns(level), rows = p.rows(level);
        for (const auto &[column, row] : {std::pair(0, 0), std::pair(columns - 1, rows - 1), std::pair(columns, 0)}) {
            const TileKey key{map, level, column, row};
            if (keys.size() < keysAsked && !keys.contains(key))
                keys.append(key);
        }
    }
}

QString packagePath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("fuzzed.pak"));
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// `index`: the package's index when the source can open it.
void readThroughSource(const QString &path, const std::optional<tp::Index> &index)
{
    debugLog->clear();
    PackageTileSource::Options options;
    options.decoders = 2;
    const auto source = std::make_unique<PackageTileSource>(path, QByteArray(), 0, options);
    waitForMaps(*source);
    QList<TileKey> keys;
    for (qsizetype i = 0; index && i < std::min<qsizetype>(index->maps.size(), mapsAsked); ++i) {
        const tp::PackedMap &map = index->maps[i];
        const std::optional<MapPyramid> pyramid = source->pyramid(map.assetPath);
        // The first map of a name is the one the source shows.
        if (index->map(map.assetPath) == &map) {
            KORIV_FUZZ_EXPECT(pyramid && pyramid->natural == map.pyramid.natural);
            KORIV_FUZZ_EXPECT(pyramid->levels == map.pyramid.levels);
        }
        addKeys(map.assetPath, map.pyramid, keys);
    }
    if (keys.isEmpty())
        keys = {TileKey{unnamedMap, 0, 0, 0}};

    QSet<TileKey> answered;
    QObject view;
    QObject::connect(source.get(), &TileSource::tileReady, &view, [&](const TileKey &key) {
        KORIV_FUZZ_EXPECT(keys.contains(key));
        const QImage tile = source->tile(key);
        KORIV_FUZZ_EXPECT(!tile.isNull() && tile.size() == source->pyramid(key.map)->tileRect(key).size());
        answered.insert(key);
    });
    QObject::connect(source.get(), &TileSource::tileFailed, &view, [&](const TileKey &key) {
        KORIV_FUZZ_EXPECT(keys.contains(key));
        answered.insert(key);
    });
    source->request(&view, keys);
    while (!tileDecodersIdle(*debugLog))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    // Each tile of a map the source knows is answered, or waits to be read
    // again after a failure that may pass.
    for (const TileKey &key : std::as_const(keys)) {
        KORIV_FUZZ_EXPECT(answered.contains(key) || tileReadAgainLater(*debugLog, key)
                          || !source->pyramid(key.map));
    }
    source->request(&view, {});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::quietQt();
    new QCoreApplication(*argc, *argv);
    debugLog = new MapsDebugLog;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray package(reinterpret_cast<const char *>(data), qsizetype(size));
    matchDigests(package);
    const QString path = packagePath();
    KORIV_FUZZ_EXPECT(write(path, package));
    tp::Header header;
    std::optional<tp::Index> index = indexOf(package, &header);
    if (index && sha1(QByteArrayView(package).sliced(header.indexOffset)) != header.indexSha1)
        index.reset();  // kept its digests, which do not match: the source refuses it
    readThroughSource(path, index);
    return 0;
}
