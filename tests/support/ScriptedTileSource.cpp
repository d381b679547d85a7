/*
 * Serves map tiles from memory under a test's control. A request only notes which uncached keys
 * its requester wants; delivering a key strikes it from those notes, renders it into the cache and
 * signals the outcome, after which the tile can be read. Delivery is started by the test or, in
 * automatic mode, by a zero timer that a request sets.
 */
#include "ScriptedTileSource.h"

#include "tiles/TilePackageFormat.h"

#include <QTimer>

using namespace koriv;

namespace {

MapPyramid pyramidFor(QSize natural, int tileSize)
{
    return {natural, tileSize, tilepackage::levelCount(natural, tileSize)};
}

} // namespace

ScriptedTileSource::ScriptedTileSource(QObject *parent)
    : TileSource(parent)
{
}

QColor ScriptedTileSource::levelColour(int level)
{
    static const QColor colours[] = {{200, 30, 30}, {30, 150, 50}, {30, 60, 210}, {230, 190, 20},
                                     {150, 40, 170}, {20, 170, 170}, {240, 120, 20}, {90, 90, 90}};
    // The eight colours repeat, so level 8 looks like level 0.
    return colours[level % std::size(colours)];
}

void ScriptedTileSource::addSolidMap(const QString &map, QSize natural, int tileSize)
{
    m_maps.insert(map, {pyramidFor(natural, tileSize), {}});
}

void ScriptedTileSource::addImageMap(const QString &map, const QImage &image, int tileSize)
{
    Map entry{pyramidFor(image.size(), tileSize), {}};
    // Each level is scaled from the full image, not from the level before, so scaling losses do
    // not add up.
    for (int level = 0; level < entry.pyramid.levels; ++level)
        entry.levels.append(image.scaled(entry.pyramid.levelSize(level), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32));
    m_maps.insert(map, entry);
}

void ScriptedTileSource::setMapsKnown(bool known)
{
    m_mapsKnown = known;
    if (known)
        emit mapsKnown();
}

std::optional<MapPyramid> ScriptedTileSource::pyramid(const QString &map) const
{
    if (!m_mapsKnown)
        return std::nullopt;
    const auto it = m_maps.constFind(map);
    if (it == m_maps.cend())
        return std::nullopt;
    return it->pyramid;
}

QImage ScriptedTileSource::tile(const TileKey &key)
{
    return m_cache.value(key);
}

void ScriptedTileSource::request(QObject *requester, const QList<TileKey> &keys)
{
    m_asked += keys;
    const auto it = std::find_if(m_requests.begin(), m_requests.end(),
                                 [requester](const auto &entry) { return entry.first == requester; });
    QList<TileKey> wanted;
    for (const TileKey &key : keys) {
        // Queued, so that tileReady for a cached tile does not fire inside the requester's own
        // call.
        if (m_cache.contains(key))
            QMetaObject::invokeMethod(this, [this, key] { emit tileReady(key); }, Qt::QueuedConnection);
        else
            wanted.append(key);
    }
    if (it != m_requests.end()) {
        // The new list replaces the old one: asking for A and B, then for B and C, leaves B and C
        // pending. An empty list withdraws everything but keeps the entry, so destroyed is
        // connected once per requester.
        it->second = wanted;
    } else {
        m_requests.append({requester, wanted});
        connect(requester, &QObject::destroyed, this, [this, requester] {
            m_requests.removeIf([requester](const auto &entry) { return entry.first == requester; });
        });
    }
    if (m_autoDeliver && !m_deliveryQueued) {
        m_deliveryQueued = true;
        // The flag merges several requests into one delivery. It is cleared before delivering, so
        // a request made from a tileReady slot queues another turn.
        QTimer::singleShot(0, this, [this] {
            m_deliveryQueued = false;
            deliverAll();
        });
    }
}

QList<TileKey> ScriptedTileSource::pending() const
{
    QList<TileKey> keys;
    for (const auto &entry : m_requests) {
        for (const TileKey &key : entry.second) {
            if (!keys.contains(key))
                keys.append(key);
        }
    }
    return keys;
}

QImage ScriptedTileSource::render(const TileKey &key) const
{
    const Map &map = m_maps[key.map];
    const QRect rect = map.pyramid.tileRect(key);
    if (map.levels.isEmpty()) {
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(levelColour(key.level));
        return image;
    }
    return map.levels.at(key.level).copy(rect);
}

void ScriptedTileSource::deliver(const TileKey &key)
{
    // Struck out before any signal, since a slot may call request() and change these lists, and so
    // that a failed key does not stay pending.
    for (auto &entry : m_requests)
        entry.second.removeAll(key);
    // The contains() test comes first because operator[] on this non-const hash would insert an
    // empty map for an unknown name.
    if (!m_maps.contains(key.map) || m_maps[key.map].pyramid.tileRect(key).isEmpty() || m_failing.contains(key)
        || m_failingMaps.contains(key.map)) {
        emit tileFailed(key);
        return;
    }
    m_cache.insert(key, render(key));
    m_decoded.append(key);
    emit tileReady(key);
}

int ScriptedTileSource::deliverAll()
{
    // Works on a snapshot: keys requested by slots during the loop are left for a later delivery,
    // and the returned count includes failed tiles.
    const QList<TileKey> keys = pending();
    for (const TileKey &key : keys)
        deliver(key);
    return int(keys.size());
}

int ScriptedTileSource::deliverLevel(int level)
{
    QList<TileKey> keys = pending();
    keys.removeIf([level](const TileKey &key) { return key.level != level; });
    for (const TileKey &key : keys)
        deliver(key);
    return int(keys.size());
}
