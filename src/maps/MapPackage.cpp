#include "MapPackage.h"

#include "MapsLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QResource>

namespace koriv {

QString mapPackagePath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QStringLiteral("/koriv-maps.rcc");
    const QString shared = dir + QStringLiteral("/../share/koriv-portal/koriv-maps.rcc");
    return QFileInfo::exists(beside) || !QFileInfo::exists(shared) ? beside : QDir::cleanPath(shared);
}

bool ensureMapPackage()
{
    static const bool registered = [] {
        const QString path = mapPackagePath();
        // Registering a file maps it into memory; the images are read only when decoded.
        const bool ok = QResource::registerResource(path);
        if (!ok)
            qCWarning(lcMaps) << "cannot register the map package" << path;
        return ok;
    }();
    return registered;
}

} // namespace koriv
