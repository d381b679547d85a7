#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace koriv {

// One tile of a map's pyramid. Level 0 is the map at full size; level n is
// the map scaled by 1/2^n, each side rounded up; the last level fits in one
// tile. Columns and rows count tiles from the level's top left.
struct TileKey
{
    QString map;  // the map's asset path
    int level = 0;
    int column = 0;
    int row = 0;

    friend bool operator==(const TileKey &, const TileKey &) = default;
};

size_t qHash(const TileKey &key, size_t seed = 0) noexcept;

// The shape of a map's pyramid, known without decoding anything.
struct MapPyramid
{
    QSize natural;     // the full-size map, in pixels
    int tileSize = 0;  // tiles are this many pixels square; those on the right and bottom edges are smaller
    int levels = 0;    // level levels - 1 is the first to fit in one tile

    QSize levelSize(int level) const;
    int columns(int level) const;
    int rows(int level) const;
    // Where a tile lies in its level, in that level's pixels.
    QRect tileRect(const TileKey &key) const;
};

// A name printed on a map and the point it names.
struct MapPlace
{
    QString name;
    QString kind;     // "ville", "lac"...: free text, shown as given
    QPoint position;  // image pixels, inside the map

    friend bool operator==(const MapPlace &, const MapPlace &) = default;
};

// Where a map view gets its tiles. Tiles are decoded off the UI thread and
// cached; everything here is called on the UI thread and its signals arrive
// there.
class TileSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The pyramid of `map`; nothing when this source holds no such map, or
    // does not know its maps yet (see knowsMaps()).
    virtual std::optional<MapPyramid> pyramid(const QString &map) const = 0;
    // The places named on `map`, as far as known (see knowsMaps()); none for
    // a map supplied without them.
    virtual QList<MapPlace> places(const QString &map) const
    {
        Q_UNUSED(map);
        return {};
    }

    // Whether pyramid() answers for good. A source that learns its maps in
    // the background answers nothing until then, and emits mapsKnown() once
    // it knows them.
    virtual bool knowsMaps() const { return true; }
    // Begins learning the maps in the background, for a source that does,
    // so that they are known by the time a page asks; pyramid() begins it too.
    virtual void prepare() {}

    // The tile when it is decoded and still in the cache, else a null image.
    // Never waits.
    virtual QImage tile(const TileKey &key) = 0;

    // Asks for `keys`, most wanted first, in place of whatever `requester`
    // asked for before; an empty list withdraws them. Each one ends in
    // tileReady() or tileFailed(), unless it is withdrawn or `requester` is
    // destroyed first. A tile that cannot be read for the moment (its file
    // missing or changed) is neither: it is tried again later. Tiles already
    // in the cache are announced too.
    virtual void request(QObject *requester, const QList<TileKey> &keys) = 0;

signals:
    void mapsKnown();
    void tileReady(const koriv::TileKey &key);
    // The tile cannot be decoded (damaged, refused); asking again fails again.
    void tileFailed(const koriv::TileKey &key);
};

} // namespace koriv
