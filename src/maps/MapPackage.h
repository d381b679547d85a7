#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace koriv {

// The map images ship in their own resource file, kept out of the executable
// so that start-up never reads them. The first time a map is needed the file
// is read whole into memory, checked against the size and SHA-256 recorded
// when it was built, and registered under ":/" from that copy. It is never
// mapped: a package damaged, truncated or replaced on disk, even while the
// portal runs, leaves the maps empty instead of crashing the process.
class MapPackage
{
public:
    // Reads `path`, checks it has `size` bytes and the SHA-256 `sha256` (hex),
    // and registers it. Null, with the reason in `error`, when it cannot be
    // read or is not that file; nothing is registered then.
    static std::unique_ptr<MapPackage> load(const QString &path, qint64 size, const QByteArray &sha256,
                                            QString *error);

    // Unregisters the resources.
    ~MapPackage();

    MapPackage(const MapPackage &) = delete;
    MapPackage &operator=(const MapPackage &) = delete;

private:
    explicit MapPackage(QByteArray data);

    const QByteArray m_data;
};

// The package's path: "koriv-maps.rcc" beside the executable (a build tree, or
// an installed Windows folder) or else in ../share/koriv-portal (an installed
// Linux tree).
QString mapPackagePath();

// Loads the package built with this executable, once; later calls return the
// first call's outcome. Safe from any thread: the map decoder calls it. A
// package that cannot be loaded is logged; the maps then fail one by one.
bool ensureMapPackage();

} // namespace koriv
