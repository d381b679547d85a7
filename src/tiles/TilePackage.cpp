/*
 * Opening a package checks its header and index once and keeps the path, the size and the parsed
 * index, but no open file. Each tile read then finds its entry in that index, opens the file
 * afresh and checks what it gets against the size and digest recorded earlier. A failed read is
 * also classed as lasting or passing, which tells the caller whether another try can help.
 */
#include "TilePackage.h"

#include "RegularFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace koriv {

namespace {

// `length` bytes at `offset` of the open `file`; null when it has fewer.
QByteArray readAt(QFile &file, qint64 offset, qint64 length)
{
    if (!file.seek(offset))
        return {};
    QByteArray bytes = file.read(length);
    // A short read counts as none: with 100 bytes asked for and 60 left in the file, the result is
    // null, never a partial buffer.
    return bytes.size() == length ? bytes : QByteArray();
}

} // namespace

std::shared_ptr<const TilePackage> TilePackage::open(const QString &path, const QByteArray &expectedIndexSha1,
                                                     qint64 expectedSize, QString *error)
{
    QFile file;
    if (!openRegularFile(file, path, error)) {
        *error = QStringLiteral("the map package ") + *error;
        return {};
    }
    const qint64 size = file.size();
    // The size is compared only together with a digest; expectedSize alone has no effect.
    if (!expectedIndexSha1.isEmpty() && size != expectedSize) {
        *error = QStringLiteral("the map package %1 has %2 bytes where %3 were expected")
                         .arg(path).arg(size).arg(expectedSize);
        return {};
    }
    const auto header = tilepackage::readHeader(readAt(file, 0, tilepackage::headerSize), size, error);
    if (!header)
        return {};
    const QByteArray indexBytes = readAt(file, header->indexOffset, header->indexSize);
    const QByteArray sha1 = QCryptographicHash::hash(indexBytes, QCryptographicHash::Sha1);
    // The header's digest, in raw bytes, shows damage to the index; the caller's tells this
    // package from another well-formed one. The caller's must be lowercase hex, as toHex() writes
    // it.
    if (indexBytes.isNull() || sha1 != header->indexSha1
        || (!expectedIndexSha1.isEmpty() && sha1.toHex() != expectedIndexSha1)) {
        *error = QStringLiteral("the index of the map package %1 is damaged or foreign").arg(path);
        return {};
    }
    auto index = tilepackage::readIndex(indexBytes, *header, error);
    if (!index)
        return {};
    return std::shared_ptr<const TilePackage>(new TilePackage(path, size, std::move(*index)));
}

TilePackage::TilePackage(QString path, qint64 size, tilepackage::Index index)
    : m_path(std::move(path))
    , m_size(size)
    , m_index(std::move(index))
{
}

std::optional<MapPyramid> TilePackage::pyramid(const QString &map) const
{
    const tilepackage::PackedMap *packed = m_index.map(map);
    return packed ? std::optional(packed->pyramid) : std::nullopt;
}

QList<MapPlace> TilePackage::places(const QString &map) const
{
    const tilepackage::PackedMap *packed = m_index.map(map);
    return packed ? packed->places : QList<MapPlace>();
}

int TilePackage::largestTileSize() const
{
    // Stays 0 for a package without maps.
    int largest = 0;
    for (const tilepackage::PackedMap &map : m_index.maps)
        largest = std::max(largest, map.pyramid.tileSize);
    return largest;
}

QByteArray TilePackage::read(const TileKey &key, QString *error, Failure *failure) const
{
    Failure ignored;
    Failure &kind = failure ? *failure : ignored;
    // Lasting unless a later step says otherwise, so the returns for an unknown tile and for a
    // wrong digest need not set it.
    kind = Failure::Lasting;
    const tilepackage::PackedMap *map = m_index.map(key.map);
    const tilepackage::PackedTile *tile = map ? m_index.tile(*map, key) : nullptr;
    if (!tile) {
        *error = QStringLiteral("the map package holds no tile %1/%2/%3 of %4")
                         .arg(key.level).arg(key.column).arg(key.row).arg(key.map);
        return {};
    }
    QFile file;
    if (!openRegularFile(file, m_path, error)) {
        // A missing file or a lack of file handles may be over by the next try.
        kind = Failure::Passing;
        *error = QStringLiteral("the map package ") + *error;
        return {};
    }
    // The offsets in the index belong to the file as it was when opened, so they are not used on
    // one of another length. A change that keeps the length is left to the digest below.
    if (file.size() != m_size) {
        kind = Failure::Passing;
        *error = QStringLiteral("the map package %1 has changed: %2 bytes where it had %3")
                         .arg(m_path).arg(file.size()).arg(m_size);
        return {};
    }
    // Read, never mapped: whatever happens to the file, the bytes in hand stay valid.
    QByteArray bytes = readAt(file, tile->offset, tile->size);
    // The file can still shrink between the size check and this read, or the read itself can fail.
    if (bytes.isNull()) {
        kind = Failure::Passing;
        *error = QStringLiteral("the map package %1 has changed while being read").arg(m_path);
        return {};
    }
    // The full length was read but the content differs, so the failure stays lasting and the tile
    // is not worth reading again.
    if (QCryptographicHash::hash(bytes, QCryptographicHash::Sha1) != tile->sha1) {
        *error = QStringLiteral("tile %1/%2/%3 of %4 is damaged in the map package %5")
                         .arg(key.level).arg(key.column).arg(key.row).arg(key.map, m_path);
        return {};
    }
    kind = Failure::None;
    return bytes;
}

QString builtTilePackagePath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QStringLiteral("/koriv-tiles.pak");
    const QString shared = dir + QStringLiteral("/../share/koriv-portal/koriv-tiles.pak");
    // The file beside the executable wins when it exists, and also when neither does, so a later
    // error names that path. Otherwise an executable in /opt/app/bin gets
    // /opt/app/share/koriv-portal/koriv-tiles.pak, with the ".." resolved.
    return QFileInfo::exists(beside) || !QFileInfo::exists(shared) ? beside : QDir::cleanPath(shared);
}

} // namespace koriv
