#pragma once

#include "MapPackageIndex.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace koriv {

// The map images ship in a package of their own, kept out of the executable
// so that start-up never reads it: the images one after another, with the
// index (where each lies, its SHA-1) compiled into the executable.
//
// Each read opens the file, reads one image at its place and checks it
// against its digest. Nothing is mapped and nothing is kept open: a package
// damaged, truncated or replaced on disk, even while the portal runs, gives
// errors for the images it no longer holds intact, never a crash. Reads are
// safe from any thread.
class MapPackage
{
public:
    MapPackage(QString path, MapPackageIndex index);

    // The package built with this executable, at mapPackagePath().
    static const MapPackage &installed();

    const QString &path() const { return m_path; }

    // The bytes of the image `assetPath`, checked. Null, with the reason in
    // `error`, when the package does not hold them intact.
    QByteArray read(QStringView assetPath, QString *error) const;

private:
    QString m_path;
    MapPackageIndex m_index;
};

// The package's path: "koriv-maps.pak" beside the executable (a build tree, or
// an installed Windows folder) or else in ../share/koriv-portal (an installed
// Linux tree).
QString mapPackagePath();

} // namespace koriv
