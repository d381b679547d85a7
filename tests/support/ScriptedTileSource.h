#pragma once

#include "tiles/TileSource.h"

#include <QColor>
#include <QHash>
#include <QSet>

// A tile source whose tiles arrive when the test says, in the order it says.
// Its maps are either solid, one colour per level so that a screenshot tells
// which level is drawn, or cut from an image scaled down level by level.
class ScriptedTileSource : public koriv::TileSource
{
    Q_OBJECT

public:
    explicit ScriptedTileSource(QObject *parent = nullptr);

    void addSolidMap(const QString &map, QSize natural, int tileSize = 256);
    void addImageMap(const QString &map, const QImage &image, int tileSize = 256);
    // The colour of every pixel of level `level` of a solid map.
    static QColor levelColour(int level);

    // Until told, knows no map, as a source still opening its package.
    void setMapsKnown(bool known);
    bool knowsMaps() const override { return m_mapsKnown; }

    // Delivers each request on the next turn of the event loop.
    void setAutoDeliver(bool on) { m_autoDeliver = on; }
    // Those tiles fail to decode when delivered.
    void setFailing(const koriv::TileKey &key) { m_failing.insert(key); }
    void setFailing(const QString &map) { m_failingMaps.insert(map); }

    // Asked for and not delivered yet, most wanted first.
    QList<koriv::TileKey> pending() const;
    // Decodes `key` into the cache and announces it (or its failure), asked
    // for or not: a late decode still ends.
    void deliver(const koriv::TileKey &key);
    // Delivers what is pending, or only the pending tiles of `level`.
    int deliverAll();
    int deliverLevel(int level);
    // Every tile decoded so far, in order.
    const QList<koriv::TileKey> &decoded() const { return m_decoded; }
    // Every key ever asked for.
    const QList<koriv::TileKey> &asked() const { return m_asked; }
    void clearCache() { m_cache.clear(); }
    // The places named on `map`.
    void setPlaces(const QString &map, const QList<koriv::MapPlace> &places) { m_places[map] = places; }
    QList<koriv::MapPlace> places(const QString &map) const override { return m_places.value(map); }

    std::optional<koriv::MapPyramid> pyramid(const QString &map) const override;
    QImage tile(const koriv::TileKey &key) override;
    void request(QObject *requester, const QList<koriv::TileKey> &keys) override;

private:
    struct Map
    {
        koriv::MapPyramid pyramid;
        QList<QImage> levels;  // empty: solid
    };

    QImage render(const koriv::TileKey &key) const;

    QHash<QString, Map> m_maps;
    QHash<QString, QList<koriv::MapPlace>> m_places;
    QHash<koriv::TileKey, QImage> m_cache;
    QList<QPair<QObject *, QList<koriv::TileKey>>> m_requests;
    QSet<koriv::TileKey> m_failing;
    QSet<QString> m_failingMaps;
    QList<koriv::TileKey> m_decoded;
    QList<koriv::TileKey> m_asked;
    bool m_mapsKnown = true;
    bool m_autoDeliver = false;
    bool m_deliveryQueued = false;
};
