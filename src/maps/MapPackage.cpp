#include "MapPackage.h"

#include "MapPackageDigest.h"
#include "MapsLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QResource>

namespace koriv {

namespace {

const uchar *bytes(const QByteArray &data)
{
    return reinterpret_cast<const uchar *>(data.constData());
}

} // namespace

std::unique_ptr<MapPackage> MapPackage::load(const QString &path, qint64 size, const QByteArray &sha256,
                                             QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return nullptr;
    }
    // The size first, so that a file of another size is never read.
    if (file.size() != size) {
        *error = QStringLiteral("%1 bytes where %2 were expected").arg(file.size()).arg(size);
        return nullptr;
    }
    // read(), not map(): the copy stays valid whatever later happens to the file.
    QByteArray data = file.read(size);
    if (data.size() != size) {
        *error = QStringLiteral("only %1 of %2 bytes could be read").arg(data.size()).arg(size);
        return nullptr;
    }
    if (QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() != sha256) {
        *error = QStringLiteral("its contents are not those of the package built with the portal");
        return nullptr;
    }
    std::unique_ptr<MapPackage> package(new MapPackage(std::move(data)));
    if (!QResource::registerResource(bytes(package->m_data))) {
        *error = QStringLiteral("it is not a resource file");
        return nullptr;
    }
    return package;
}

MapPackage::MapPackage(QByteArray data)
    : m_data(std::move(data))
{
}

MapPackage::~MapPackage()
{
    QResource::unregisterResource(bytes(m_data));
}

QString mapPackagePath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QStringLiteral("/koriv-maps.rcc");
    const QString shared = dir + QStringLiteral("/../share/koriv-portal/koriv-maps.rcc");
    return QFileInfo::exists(beside) || !QFileInfo::exists(shared) ? beside : QDir::cleanPath(shared);
}

bool ensureMapPackage()
{
    static const std::unique_ptr<MapPackage> package = [] {
        const QString path = mapPackagePath();
        QElapsedTimer timer;
        timer.start();
        QString error;
        auto loaded = MapPackage::load(path, builtMapPackageSize, QByteArray(builtMapPackageSha256), &error);
        if (loaded)
            qCDebug(lcMaps) << "map package read and checked in" << timer.elapsed() << "ms";
        else
            qCWarning(lcMaps).noquote() << "cannot use the map package" << path << "-" << error;
        return loaded;
    }();
    return package != nullptr;
}

} // namespace koriv
