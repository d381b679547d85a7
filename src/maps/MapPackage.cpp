#include "MapPackage.h"

#include "MapsLog.h"

#include <QCoreApplication>
#include <QResource>

namespace koriv {

QString mapPackagePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/koriv-maps.rcc");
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
