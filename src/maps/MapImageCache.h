#pragma once

#include <QPixmap>
#include <QString>

#include <list>

namespace koriv {

// Decoded maps at the sizes they were shown at, within a memory budget; the
// least recently used go first. Keyed by asset path and pixel size.
class MapImageCache
{
public:
    explicit MapImageCache(qint64 budgetBytes);

    // The map at exactly `pixelSize`, made the most recently used; null if absent.
    QPixmap find(const QString &assetPath, QSize pixelSize);
    // The most recently used size of the map, whatever it is; null if none.
    QPixmap findAnySize(const QString &assetPath) const;
    // Adds or replaces; evicts the least recently used entries over the budget,
    // though never the one just added.
    void insert(const QString &assetPath, const QPixmap &pixmap);
    void clear();

    qint64 usedBytes() const { return m_used; }
    qint64 budgetBytes() const { return m_budget; }

private:
    struct Entry
    {
        QString assetPath;
        QPixmap pixmap;
    };
    using Entries = std::list<Entry>;  // most recently used first

    Entries::iterator locate(const QString &assetPath, QSize pixelSize);
    void evictOverBudget();

    Entries m_entries;
    qint64 m_budget;
    qint64 m_used = 0;
};

} // namespace koriv
