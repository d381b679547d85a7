#include "MapPackage.h"

#include "MapsLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace koriv {

MapPackage::MapPackage(QString path, MapPackageIndex index)
    : m_path(std::move(path))
    , m_index(index)
{
}

const MapPackage &MapPackage::installed()
{
    static const MapPackage package(mapPackagePath(), builtMapPackageIndex());
    return package;
}

QByteArray MapPackage::read(QStringView assetPath, QString *error) const
{
    QElapsedTimer timer;
    timer.start();
    const auto entry = std::find_if(m_index.entries.begin(), m_index.entries.end(),
                                    [assetPath](const MapPackageEntry &e) { return assetPath == e.assetPath; });
    if (entry == m_index.entries.end()) {
        *error = QStringLiteral("the map package holds no %1").arg(assetPath);
        return {};
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open the map package %1: %2").arg(m_path, file.errorString());
        return {};
    }
    if (file.size() != m_index.size) {
        *error = QStringLiteral("the map package %1 has %2 bytes where %3 were expected")
                         .arg(m_path).arg(file.size()).arg(m_index.size);
        return {};
    }
    // Read, never mapped: whatever happens to the file, the bytes in hand stay valid.
    QByteArray bytes;
    if (file.seek(entry->offset))
        bytes = file.read(entry->size);
    if (bytes.size() != entry->size) {
        *error = QStringLiteral("cannot read %1 from the map package %2").arg(assetPath, m_path);
        return {};
    }
    // SHA-1 tells damaged or foreign bytes from the built ones as surely as
    // SHA-256 and costs a quarter of it (about 1 against 5 ms a megabyte).
    // Against tampering neither would help: whoever can replace the package
    // can replace the executable beside it.
    if (QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() != entry->sha1) {
        *error = QStringLiteral("%1 is damaged in the map package %2").arg(assetPath, m_path);
        return {};
    }
    qCDebug(lcMaps).noquote() << "read and checked" << assetPath.toString() << QStringLiteral("(%1 bytes) in %2 ms")
                                         .arg(bytes.size()).arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1);
    return bytes;
}

QString mapPackagePath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QStringLiteral("/koriv-maps.pak");
    const QString shared = dir + QStringLiteral("/../share/koriv-portal/koriv-maps.pak");
    return QFileInfo::exists(beside) || !QFileInfo::exists(shared) ? beside : QDir::cleanPath(shared);
}

} // namespace koriv
