/*
 * Gathers candidate folders from the environment, Qt's own plugin path and the executable's
 * folder, then reads the metadata of the libraries in them for platform names. The names from all
 * folders merge into one sorted list. Nothing is cached, so each call reads the disk again.
 */
#include "PlatformPlugins.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace koriv {

namespace {

// The interface that Qt's platform plugins declare; its version is left out.
constexpr QLatin1StringView platformInterface(
        "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface");

QStringList pluginFolders()
{
    QStringList folders;
    const QString override = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!override.isEmpty())
        folders.append(override);
    QStringList roots = qEnvironmentVariable("QT_PLUGIN_PATH")
                                .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    roots.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    // QApplication adds the executable's folder once made.
    roots.append(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path());
    // The override above already names a folder of platform plugins, so only the roots gain the
    // suffix.
    for (const QString &root : roots)
        folders.append(root + QStringLiteral("/platforms"));
    return folders;
}

QStringList platformsIn(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    for (const QString &file : dir.entryList(QDir::Files)) {
        if (!QLibrary::isLibrary(file))
            continue;
        // A library that is no Qt plugin gives an empty object, whose missing IID fails the prefix
        // test below.
        const QJsonObject metaData = QPluginLoader(dir.filePath(file)).metaData();
        if (!metaData.value(QLatin1StringView("IID")).toString().startsWith(platformInterface))
            continue;
        const QJsonObject declared = metaData.value(QLatin1StringView("MetaData")).toObject();
        // Lower case, as DisplayCheck lowers the requested names and its lookup is case-sensitive.
        for (const QJsonValue &key : declared.value(QLatin1StringView("Keys")).toArray())
            names.append(key.toString().toLower());
    }
    return names;
}

} // namespace

QStringList installedPlatforms()
{
    QStringList names;
    for (const QString &folder : pluginFolders())
        names.append(platformsIn(folder));
    // Two roots can hold the same plugin, so a name may come twice.
    names.sort();
    names.removeDuplicates();
    return names;
}

} // namespace koriv
