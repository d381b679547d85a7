#pragma once

#include "PlaceIndex.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;

namespace koriv {

class TileSource;

// The place finder: a search field over a page, with the places and maps
// whose names hold what is typed, updated at each keystroke. Each result
// gives the place, its kind and its map. Enter, or a click on a result,
// chooses it; Escape closes the finder and gives the focus back, and the
// focus going elsewhere on the page puts it away.
//
//   PlaceFinder (card at the top of its page, over the page's body)
//   ├── QLineEdit "Rechercher un lieu"
//   ├── QLabel (how many results: what a screen reader hears as they change)
//   └── QListWidget (the results, each named for screen readers)
class PlaceFinder : public QFrame
{
    Q_OBJECT

public:
    static constexpr int shownAtMost = 50;

    // Over `page`, which it follows in size; names from `tiles`.
    PlaceFinder(TileSource &tiles, QWidget *page);

    // Shows the finder with `text` in its field, the focus there.
    void open(const QString &text = {});
    void close();

signals:
    // A result was chosen: map `map` of the catalogue, centred on
    // `position` (image pixels) or, for a map's title, at its default view.
    void chosen(int map, std::optional<QPoint> position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void choose(int row);
    void place();
    void rebuildIndex();

    TileSource &m_tiles;
    PlaceIndex m_index;
    bool m_indexComplete = false;
    QLineEdit *m_field;
    QLabel *m_count;
    QListWidget *m_results;
    QList<const PlaceIndex::Entry *> m_shown;
    QPointer<QWidget> m_returnFocus;
};

} // namespace koriv
