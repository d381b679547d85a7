#pragma once

#include "TilePackageFormat.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace koriv {

// A tile package opened for reading: its index read once and checked, each
// tile read on demand and checked against its SHA-1.
//
// Each read opens the file, reads one tile at its place and closes it again.
// Nothing is mapped and nothing is kept open: a package damaged, truncated or
// replaced on disk, even while the portal runs, gives errors for the tiles it
// no longer holds intact, never a crash. Only a regular file is opened, so
// that a FIFO or a device put in its place is refused rather than waited on.
// Reads are safe from any thread.
class TilePackage
{
public:
    // The package at `path`. With `expectedIndexSha1` (hex), the package must
    // also be `expectedSize` bytes with exactly that index: the package built
    // with the executable. Without, any well-formed package is accepted.
    static std::shared_ptr<const TilePackage> open(const QString &path, const QByteArray &expectedIndexSha1,
                                                   qint64 expectedSize, QString *error);

    std::optional<MapPyramid> pyramid(const QString &map) const;
    QList<MapPlace> places(const QString &map) const;
    // The side of the largest tiles any of its maps has.
    int largestTileSize() const;
    // Why a read gave no bytes. Lasting: the package holds no such tile, or
    // its bytes fail their SHA-1, and reading again gives the same. Passing:
    // the file could not be read as opened (missing, changed in size, not a
    // regular file, no file handle left), which may change.
    enum class Failure { None, Lasting, Passing };

    // The checked bytes of tile `key`; null, with the reason in `error` and
    // its kind in `failure`, when the package does not hold them intact.
    QByteArray read(const TileKey &key, QString *error, Failure *failure = nullptr) const;

private:
    TilePackage(QString path, qint64 size, tilepackage::Index index);

    QString m_path;
    qint64 m_size;
    tilepackage::Index m_index;
};

// The path of the package built with the executable: "koriv-tiles.pak"
// beside it (a build tree, or an installed Windows folder) or else in
// ../share/koriv-portal (an installed Linux tree).
QString builtTilePackagePath();

} // namespace koriv
