/*
 * Pairs a hash of tiles with a list of their keys in order of use; each entry keeps its place in
 * the list, so no use or removal searches it. Inserting evicts nothing: the total may exceed the
 * budget until trim() is called.
 */
#include "TileCache.h"

namespace koriv {

TileCache::TileCache(qint64 budgetBytes)
    : m_budget(budgetBytes)
{
}

QImage TileCache::use(const TileKey &key)
{
    const auto entry = m_tiles.find(key);
    if (entry == m_tiles.end())
        return {};
    // Splicing moves the node itself, so the iterator kept in the entry stays valid.
    m_uses.splice(m_uses.begin(), m_uses, entry->use);
    return entry->tile;
}

void TileCache::insert(const TileKey &key, const QImage &tile, qint64 bytes)
{
    if (const auto old = m_tiles.find(key); old != m_tiles.end())
        remove(old);
    m_uses.push_front(key);
    m_tiles.insert(key, {tile, bytes, m_uses.begin()});
    m_bytes += bytes;
}

void TileCache::trim(const QSet<TileKey> &wanted)
{
    // With a budget of 100 and tiles A, B, C of 40 bytes each, newest first, and only C wanted,
    // the walk passes over C and drops B, leaving 80.
    auto use = m_uses.end();
    while (m_bytes > m_budget && use != m_uses.begin()) {
        --use;
        if (wanted.contains(*use))
            continue;
        const auto entry = m_tiles.find(*use);
        use = std::next(use);  // its more recent neighbour outlives the removal
        remove(entry);
    }
}

void TileCache::remove(QHash<TileKey, Entry>::iterator entry)
{
    m_bytes -= entry->bytes;
    m_uses.erase(entry->use);
    m_tiles.erase(entry);
}

} // namespace koriv
