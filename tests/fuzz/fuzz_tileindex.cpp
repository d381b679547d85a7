// Fuzzes the reader of a map package's header and index: the input is a
// whole package file. The header is read as TilePackage::open() reads it; the
// index is read from wherever the header puts it, even when the header is
// refused, so that the index reader sees every input and not only those
// whose header fits. The index digest is not checked: the reader is what
// guards against an index whose digest matches but whose contents lie.
//
// Whatever the index reader accepts must hold up: every tile of every map
// is found and lies between the header and the index, and the index written
// back is the bytes it was read from.

#include "FuzzSupport.h"

#include "tiles/TilePackageFormat.h"

#include <QRect>
#include <QtEndian>

#include <algorithm>

using namespace koriv;
namespace tp = koriv::tilepackage;

namespace {

constexpr int indexOffsetAt = 16;  // in the header, after the magic, version and a reserved word

// Some of `map`'s tiles: the corners of each level, one beyond each edge.
void checkLookups(const tp::Index &index, const tp::PackedMap &map, const tp::Header &header)
{
    const MapPyramid &p = map.pyramid;
    for (int level = -1; level <= p.levels; ++level) {
        const int columns = p.columns(level), rows = p.rows(level);
        for (const auto &[column, row] : {std::pair(0, 0), std::pair(columns - 1, rows - 1),
                                          std::pair(columns, 0), std::pair(0, rows), std::pair(-1, 0)}) {
            const TileKey key{map.assetPath, level, column, row};
            const tp::PackedTile *tile = index.tile(map, key);
            KORIV_FUZZ_EXPECT((tile != nullptr) == !p.tileRect(key).isEmpty());
            if (tile) {
                KORIV_FUZZ_EXPECT(tile->offset >= tp::headerSize && tile->size > 0);
                KORIV_FUZZ_EXPECT(tile->offset <= header.indexOffset - tile->size);
                KORIV_FUZZ_EXPECT(tile->sha1.size() == tp::digestSize);
            }
        }
    }
    KORIV_FUZZ_EXPECT(index.map(map.assetPath) != nullptr);
}

void checkIndex(const QByteArray &bytes, const tp::Header &header)
{
    QString error;
    const auto index = tp::readIndex(bytes, header, &error);
    if (!index) {
        KORIV_FUZZ_EXPECT(!error.isEmpty());
        return;
    }
    qsizetype tiles = 0;
    for (const tp::PackedMap &map : index->maps) {
        KORIV_FUZZ_EXPECT(map.firstTile == tiles);
        tiles += tp::tileCount(map.pyramid);
        checkLookups(*index, map, header);
        KORIV_FUZZ_EXPECT(header.version >= 3 || map.places.isEmpty());
        for (const tp::PackedPlace &place : map.places) {
            KORIV_FUZZ_EXPECT(!place.name.isEmpty() && !place.kind.isEmpty());
            KORIV_FUZZ_EXPECT(QRect(QPoint(), map.pyramid.natural).contains(place.position));
        }
    }
    KORIV_FUZZ_EXPECT(tiles == index->tiles.size());
    KORIV_FUZZ_EXPECT(tp::writeIndex(*index, header.version) == bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray package = fuzz::bytesOf(data, size);
    QString error;
    const auto header = tp::readHeader(package.first(std::min<qsizetype>(size, tp::headerSize)), package.size(), &error);
    if (header) {
        KORIV_FUZZ_EXPECT(header->indexOffset >= tp::headerSize && header->indexSha1.size() == tp::digestSize);
        KORIV_FUZZ_EXPECT(header->indexOffset <= package.size() - header->indexSize);
        checkIndex(package.sliced(header->indexOffset), *header);
        return 0;
    }
    KORIV_FUZZ_EXPECT(!error.isEmpty());
    if (package.size() < tp::headerSize)
        return 0;
    // Refused: the index read anyway from where the header puts it.
    const qint64 declared = qFromLittleEndian<qint64>(package.constData() + indexOffsetAt);
    const qint64 offset = std::clamp<qint64>(declared, tp::headerSize, package.size());
    checkIndex(package.sliced(offset), {offset, package.size() - offset, {}});
    return 0;
}
