#pragma once

#include "MapPlace.h"
#include "MapPyramid.h"
#include "TileKey.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace koriv {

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
