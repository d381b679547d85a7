/*
 * Turns a package's header and index into bytes and back, refusing on the way in what breaks the
 * format. Reading takes two steps: readHeader finds where the index lies, then readIndex parses
 * the index bytes with that header, whose offset bounds the tiles and whose version decides
 * whether places follow. A tile's map, level, row and column are implied by its position in the
 * list, so writer, reader and lookup must keep the same order. Digests are only carried here, not
 * computed. On failure the readers write a reason through `error`, which must point to a string.
 */
#include "TilePackageFormat.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

namespace koriv::tilepackage {

namespace {

constexpr int maxSide = 1 << 20;
constexpr int minTileSize = 16;
constexpr int maxTileSize = 4096;
constexpr qint64 maxTileBytes = 64 * 1024 * 1024;

// Each stream here passes through this before its first typed value. The version fixes how a
// QString is laid out and the byte order how integers are, so changing either makes existing
// packages unreadable.
QDataStream &withFormat(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

bool fail(QString *error, const QString &why)
{
    *error = why;
    return false;
}

// The sides and the tile size are bounded before levelCount() works on them. The declared levels
// must equal its result, since tile positions are counted from them: 1000 x 600 pixels in tiles of
// 256 must declare 3.
bool checkMap(const PackedMap &map, QString *error)
{
    const MapPyramid &p = map.pyramid;
    if (map.assetPath.isEmpty())
        return fail(error, QStringLiteral("a map without a name"));
    if (p.natural.width() < 1 || p.natural.height() < 1 || p.natural.width() > maxSide || p.natural.height() > maxSide)
        return fail(error, QStringLiteral("%1 declares %2 x %3 pixels").arg(map.assetPath)
                                   .arg(p.natural.width()).arg(p.natural.height()));
    if (p.tileSize < minTileSize || p.tileSize > maxTileSize)
        return fail(error, QStringLiteral("%1 declares tiles of %2 pixels").arg(map.assetPath).arg(p.tileSize));
    if (p.levels != levelCount(p.natural, p.tileSize))
        return fail(error, QStringLiteral("%1 declares %2 levels").arg(map.assetPath).arg(p.levels));
    return true;
}

// With the index at 1000, a tile of 100 bytes may start at 900 at the latest. The size is bounded
// first, which keeps the subtraction from overflowing.
bool checkTile(const PackedTile &tile, const Header &header, QString *error)
{
    // The offset is compared with what is left before the index, never added
    // to: read from the package, it may be anything up to the end of qint64.
    if (tile.offset < headerSize || tile.size < 1 || tile.size > maxTileBytes
        || tile.offset > header.indexOffset - tile.size || tile.sha1.size() != digestSize)
        return fail(error, QStringLiteral("a tile lies outside the package (%1 bytes at %2)")
                                   .arg(tile.size).arg(tile.offset));
    return true;
}

// "Köln" becomes the length 5 in two bytes, then 5 bytes of UTF-8. A text outside the 1 to
// maxPlaceText bytes that readText() accepts would make the written index unreadable.
void writeText(QDataStream &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    out << quint16(utf8.size());
    out.writeRawData(utf8.constData(), int(utf8.size()));
}

// A name or a kind: 1 to maxPlaceText bytes of UTF-8, no control character.
std::optional<QString> readText(QDataStream &in)
{
    quint16 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok || length < 1 || length > maxPlaceText)
        return {};
    QByteArray utf8(length, Qt::Uninitialized);
    if (in.readRawData(utf8.data(), length) != length)
        return {};
    // Stateless makes a sequence cut off at the end an error, not a state kept for a next call.
    // The decoding runs when its result is converted to QString, so hasError() means something
    // only after that.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(utf8);
    if (decode.hasError()
        || std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return {};
    return text;
}

// The places of `map`, each inside it.
bool readPlaces(QDataStream &in, qsizetype bytesLeft, PackedMap &map, QString *error)
{
    // Two texts of one byte with their lengths, and two coordinates: 14 bytes. With 100 bytes
    // left, a count above 7 is refused before reserve() can allocate for it.
    constexpr qsizetype smallestPlace = 2 + 1 + 2 + 1 + 4 + 4;
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || qsizetype(count) > bytesLeft / smallestPlace)
        return fail(error, QStringLiteral("the places of %1 are damaged").arg(map.assetPath));
    map.places.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        PackedPlace place;
        const std::optional<QString> name = readText(in);
        const std::optional<QString> kind = name ? readText(in) : std::nullopt;
        qint32 x = -1, y = -1;
        in >> x >> y;
        if (!name || !kind || in.status() != QDataStream::Ok)
            return fail(error, QStringLiteral("a place of %1 is damaged").arg(map.assetPath));
        if (x < 0 || y < 0 || x >= map.pyramid.natural.width() || y >= map.pyramid.natural.height())
            return fail(error, QStringLiteral("%1 lies outside %2 (%3, %4)").arg(*name, map.assetPath).arg(x).arg(y));
        map.places.append({*name, *kind, QPoint(x, y)});
    }
    return true;
}

} // namespace

// If two maps share a path, the first is found. The pointer leads into `maps` and lasts only while
// that list is left unchanged.
const PackedMap *Index::map(const QString &assetPath) const
{
    for (const PackedMap &m : maps) {
        if (m.assetPath == assetPath)
            return &m;
    }
    return nullptr;
}

const PackedTile *Index::tile(const PackedMap &map, const TileKey &key) const
{
    const MapPyramid &p = map.pyramid;
    if (key.level < 0 || key.level >= p.levels || key.column < 0 || key.row < 0
        || key.column >= p.columns(key.level) || key.row >= p.rows(key.level))
        return nullptr;
    // If level 0 has 4 columns and 3 rows and level 1 has 2 columns, the tile at level 1, row 1,
    // column 0 is firstTile + 12 + 2.
    qsizetype at = map.firstTile;
    for (int level = 0; level < key.level; ++level)
        at += qsizetype(p.columns(level)) * p.rows(level);
    at += qsizetype(key.row) * p.columns(key.level) + key.column;
    return at < tiles.size() ? &tiles[at] : nullptr;
}

int levelCount(QSize natural, int tileSize)
{
    // A tile size of 0 would never end the loop below, because a side of 1 halves, rounded up, to
    // 1 again.
    if (natural.isEmpty() || tileSize < 1)
        return 0;
    int levels = 1;
    // Rounding up keeps the last odd row or column. With tiles of 256, 1000 x 600 becomes 500 x
    // 300, then 250 x 150, which fits: 3 levels.
    for (QSize size = natural; size.width() > tileSize || size.height() > tileSize; ++levels)
        size = QSize((size.width() + 1) / 2, (size.height() + 1) / 2);
    return levels;
}

qsizetype tileCount(const MapPyramid &pyramid)
{
    qsizetype count = 0;
    for (int level = 0; level < pyramid.levels; ++level)
        count += qsizetype(pyramid.columns(level)) * pyramid.rows(level);
    return count;
}

QByteArray writeHeader(const Header &header)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    withFormat(out).writeRawData(magic, 8);
    // The zero word is read back and ignored. Magic 8, version 4, zero 4, offset 8, size 8 and
    // digest 20 make the 52 bytes of headerSize; the digest must hold its full 20 bytes.
    out << header.version << quint32(0) << header.indexOffset << header.indexSize;
    out.writeRawData(header.indexSha1.constData(), digestSize);
    return bytes;
}

std::optional<Header> readHeader(const QByteArray &bytes, qint64 fileSize, QString *error)
{
    if (bytes.size() != headerSize || !bytes.startsWith(QByteArrayView(magic, 8))) {
        *error = QStringLiteral("not a map package");
        return {};
    }
    QDataStream in(bytes.sliced(8));
    quint32 fileVersion = 0, reserved = 0;
    Header header;
    withFormat(in) >> fileVersion >> reserved >> header.indexOffset >> header.indexSize;
    header.indexSha1 = bytes.sliced(headerSize - digestSize);
    if (fileVersion < oldestReadable || fileVersion > version) {
        *error = QStringLiteral("a map package of version %1, not %2").arg(fileVersion).arg(version);
        return {};
    }
    header.version = fileVersion;
    // The index must end exactly where the file does: in 1000 bytes, an index of 200 starts at
    // 800. Four bytes is the least it can be, the map count alone.
    if (header.indexOffset < headerSize || header.indexSize < 4 || header.indexSize > maxIndexSize
        || header.indexOffset != fileSize - header.indexSize) {
        *error = QStringLiteral("the index of the map package does not fit its %1 bytes").arg(fileSize);
        return {};
    }
    return header;
}

// `version` must match the one in the header written with it, because readIndex() goes by the
// header to expect places or none.
QByteArray writeIndex(const Index &index, quint32 version)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    withFormat(out) << quint32(index.maps.size());
    for (const PackedMap &m : index.maps) {
        out << m.assetPath << qint32(m.pyramid.natural.width()) << qint32(m.pyramid.natural.height())
            << qint32(m.pyramid.tileSize) << qint32(m.pyramid.levels);
    }
    out << quint64(index.tiles.size());
    for (const PackedTile &t : index.tiles) {
        out << t.offset << t.size;
        out.writeRawData(t.sha1.constData(), digestSize);
    }
    if (version < 3)
        return bytes;
    for (const PackedMap &m : index.maps) {
        out << quint32(m.places.size());
        for (const PackedPlace &place : m.places) {
            writeText(out, place.name);
            writeText(out, place.kind);
            out << qint32(place.position.x()) << qint32(place.position.y());
        }
    }
    return bytes;
}

std::optional<Index> readIndex(const QByteArray &bytes, const Header &header, QString *error)
{
    QDataStream in(bytes);
    withFormat(in);
    quint32 mapCount = 0;
    in >> mapCount;
    Index index;
    qsizetype expectedTiles = 0;
    // A false map count does no harm to memory: nothing is reserved for it, and the first read
    // past the end stops the loop. The stream keeps that status, so the check after the tile count
    // reports it.
    for (quint32 i = 0; i < mapCount && in.status() == QDataStream::Ok; ++i) {
        PackedMap map;
        qint32 width = 0, height = 0, tileSize = 0, levels = 0;
        in >> map.assetPath >> width >> height >> tileSize >> levels;
        map.pyramid = {QSize(width, height), tileSize, levels};
        if (in.status() != QDataStream::Ok)
            break;
        if (!checkMap(map, error))
            return {};
        // Not stored in the package but summed up: after a first map of 17 tiles, the second
        // starts at 17.
        map.firstTile = expectedTiles;
        expectedTiles += tileCount(map.pyramid);
        index.maps.append(map);
    }
    quint64 count = 0;
    in >> count;
    // Each tile entry takes 36 bytes, so 10 tiles need an index of at least 360. Checking this
    // first keeps reserve() within what the bytes could hold.
    if (in.status() != QDataStream::Ok || count != quint64(expectedTiles)
        || qint64(count) * (16 + digestSize) > bytes.size()) {
        *error = QStringLiteral("the index of the map package is damaged");
        return {};
    }
    index.tiles.reserve(expectedTiles);
    for (quint64 i = 0; i < count; ++i) {
        PackedTile tile;
        tile.sha1.resize(digestSize);
        in >> tile.offset >> tile.size;
        if (in.readRawData(tile.sha1.data(), digestSize) != digestSize || in.status() != QDataStream::Ok) {
            *error = QStringLiteral("the index of the map package is cut short");
            return {};
        }
        if (!checkTile(tile, header, error))
            return {};
        index.tiles.append(tile);
    }
    // Places come after all the tiles, and checking them needs the map sizes already accepted
    // above.
    if (header.version >= 3) {
        for (PackedMap &map : index.maps) {
            if (!readPlaces(in, bytes.size() - in.device()->pos(), map, error))
                return {};
        }
    }
    // Also refuses a version 2 index followed by places, which were not read.
    if (!in.atEnd()) {
        *error = QStringLiteral("the index of the map package has bytes left over");
        return {};
    }
    return index;
}

} // namespace koriv::tilepackage
