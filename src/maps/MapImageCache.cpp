/*
 * Keeps decoded pixmaps in one list ordered by use, next to a running byte total that has to
 * change with every insertion and removal. An exact lookup moves its entry to the front, so
 * eviction can simply take from the back.
 */
#include "MapImageCache.h"

#include <algorithm>

namespace koriv {

namespace {

qint64 bytesOf(const QPixmap &pixmap)
{
    // Widened before multiplying to avoid int overflow; 1000×500 at 32 bits counts as 2,000,000
    // bytes.
    return qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
}

} // namespace

MapImageCache::MapImageCache(qint64 budgetBytes)
    : m_budget(budgetBytes)
{
}

MapImageCache::Entries::iterator MapImageCache::locate(const QString &assetPath, QSize pixelSize)
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) {
        return e.assetPath == assetPath && e.pixmap.size() == pixelSize;
    });
}

QPixmap MapImageCache::find(const QString &assetPath, QSize pixelSize)
{
    const auto it = locate(assetPath, pixelSize);
    if (it == m_entries.end())
        return {};
    // Splicing relinks the node without copying it, so `it` stays valid for the return.
    m_entries.splice(m_entries.begin(), m_entries, it);
    return it->pixmap;
}

QPixmap MapImageCache::findAnySize(const QString &assetPath) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry &e) { return e.assetPath == assetPath; });
    return it == m_entries.end() ? QPixmap() : it->pixmap;
}

void MapImageCache::insert(const QString &assetPath, const QPixmap &pixmap)
{
    if (const auto it = locate(assetPath, pixmap.size()); it != m_entries.end()) {
        // Without this, replacing an entry would count its bytes twice.
        m_used -= bytesOf(it->pixmap);
        m_entries.erase(it);
    }
    m_entries.push_front({assetPath, pixmap});
    m_used += bytesOf(pixmap);
    evictOverBudget();
}

void MapImageCache::evictOverBudget()
{
    // Stopping at one entry keeps a pixmap that exceeds the whole budget alone.
    while (m_used > m_budget && m_entries.size() > 1) {
        m_used -= bytesOf(m_entries.back().pixmap);
        m_entries.pop_back();
    }
}

void MapImageCache::clear()
{
    m_entries.clear();
    m_used = 0;
}

} // namespace koriv
