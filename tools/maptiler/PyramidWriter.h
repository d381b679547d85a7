#pragma once

#include "tiles/TilePackageFormat.h"

#include <QImage>
#include <QSaveFile>
#include <QString>

// Writes a tile package: add() cuts each map into its pyramid of tiles
// and appends them; finish() appends the index and puts the package in place.
// Holds one map, and the next level down, at a time.
class PyramidWriter
{
public:
    PyramidWriter(const QString &path, int tileSize);

    bool open(QString *error);
    // Reads `file` and appends its pyramid under `assetPath`, with the
    // places named on it, each of which must lie inside it.
    bool add(const QString &assetPath, const QString &file, QString *error,
             const QList<koriv::tilepackage::PackedPlace> &places = {});
    bool finish(QString *error);

    qint64 size() const { return m_size; }
    QByteArray indexSha1() const { return m_indexSha1; }

private:
    bool addLevel(const QImage &level, QString *error);
    bool append(const QByteArray &bytes, QString *error);

    QSaveFile m_file;
    int m_tileSize;
    koriv::tilepackage::Index m_index;
    qint64 m_size = 0;
    QByteArray m_indexSha1;
};
