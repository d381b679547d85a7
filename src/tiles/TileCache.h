#pragma once

#include "TileSource.h"

#include <QHash>
#include <QImage>
#include <QSet>

#include <list>

namespace koriv {

// Decoded tiles by key, least recently used out first, but never a tile that
// is still wanted: what the views show is held whatever it costs, and the
// tiles no view wants fill what room that leaves of the budget. The cache
// thus holds at most the budget or the tiles on screen, whichever is more.
class TileCache
{
public:
    explicit TileCache(qint64 budgetBytes);

    bool contains(const TileKey &key) const { return m_tiles.contains(key); }
    // The tile, now the most recently used; a null image when it is not held.
    QImage use(const TileKey &key);
    // Adds `tile`, costing `bytes`, as the most recently used.
    void insert(const TileKey &key, const QImage &tile, qint64 bytes);
    // Evicts the least recently used tiles outside `wanted` until the cache is
    // within its budget or holds wanted tiles only.
    void trim(const QSet<TileKey> &wanted);

private:
    struct Entry
    {
        QImage tile;
        qint64 bytes = 0;
        std::list<TileKey>::iterator use;
    };

    void remove(QHash<TileKey, Entry>::iterator entry);

    QHash<TileKey, Entry> m_tiles;
    std::list<TileKey> m_uses;  // most recently used first
    qint64 m_budget = 0;
    qint64 m_bytes = 0;
};

} // namespace koriv
