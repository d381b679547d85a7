#pragma once

#include "MapPlace.h"
#include "MapPyramid.h"
#include "TileKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace koriv {

// The layout of a tile package, shared by the build-time tiler that writes it
// and the portal that reads it:
//
//   header   magic "KORIVTIL", version, where the index lies, its SHA-1
//   tiles    each an encoded tile (TileCodec.h), one after another
//   index    each map's asset path and pyramid, then every tile's place,
//            length and SHA-1: map by map, level by level, row by row;
//            then, map by map, the places named on it (gazetteer)
//
// Everything in the index is checked before use; a tile is checked against
// its own SHA-1 each time it is read.
namespace tilepackage {

inline constexpr char magic[] = "KORIVTIL";
inline constexpr quint32 version = 3;  // 1 held PNG tiles, 2 no gazetteer
inline constexpr quint32 oldestReadable = 2;  // read with no places
inline constexpr int headerSize = 52;
inline constexpr int digestSize = 20;  // SHA-1
inline constexpr qint64 maxIndexSize = 64 * 1024 * 1024;

struct Header
{
    qint64 indexOffset = 0;
    qint64 indexSize = 0;
    QByteArray indexSha1;  // raw, digestSize bytes
    quint32 version = tilepackage::version;
};

using PackedPlace = MapPlace;

inline constexpr int maxPlaceText = 200;  // UTF-8 bytes of a name or a kind

struct PackedMap
{
    QString assetPath;
    MapPyramid pyramid;
    qsizetype firstTile = 0;  // into Index::tiles
    QList<PackedPlace> places;
};

struct PackedTile
{
    qint64 offset = 0;
    qint64 size = 0;
    QByteArray sha1;  // raw, digestSize bytes
};

struct Index
{
    QList<PackedMap> maps;
    QList<PackedTile> tiles;

    const PackedMap *map(const QString &assetPath) const;
    // The tile `key` of `map`; nothing when the key lies outside its pyramid.
    const PackedTile *tile(const PackedMap &map, const TileKey &key) const;
};

// How many levels a map of `natural` pixels has with tiles of `tileSize`:
// halving until the level fits in one tile.
int levelCount(QSize natural, int tileSize);
// How many tiles its whole pyramid holds.
qsizetype tileCount(const MapPyramid &pyramid);

QByteArray writeHeader(const Header &header);
std::optional<Header> readHeader(const QByteArray &bytes, qint64 fileSize, QString *error);

// The index in the layout of `version` (a version 2 index has no places).
QByteArray writeIndex(const Index &index, quint32 version = tilepackage::version);
// The index in `bytes`, with every map and tile checked against the rules of
// the format and against a package of `fileSize` bytes.
std::optional<Index> readIndex(const QByteArray &bytes, const Header &header, QString *error);

} // namespace tilepackage

} // namespace koriv
