/*
 * Turns input on the map list into page pushes. Opening a row, or choosing a place in the finder,
 * ends in a new Carte pushed on the PageStack found from this page. The finder is made by the
 * first search and then reused, both by the Find shortcut and by typing on the rows, which an
 * event filter on the list picks up before the list handles the key.
 */
#include "ListCartes.h"

#include "Carte.h"
#include "catalogue/MapCatalogue.h"
#include "MapListView.h"
#include "find/PlaceFinder.h"
#include "ui/PageStack.h"

#include <QKeyEvent>
#include <QShortcut>

namespace koriv {

ListCartes::ListCartes(TileSource &tiles, QWidget *parent)
    : Page(QStringLiteral("Liste des cartes"), TopBar::TitlePlacement::Start, new MapListView(tiles), parent)
    , m_tiles(tiles)
{
    setFocusProxy(list());  // keyboard focus lands on the rows when the page is pushed
    connect(list(), &MapListView::opened, this, &ListCartes::open);
    auto *find = new QShortcut(QKeySequence::Find, this, [this] { finder()->open(); });
    // Fires only while the focus is on this page or one of its descendants.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    list()->installEventFilter(this);
}

PlaceFinder *ListCartes::finder()
{
    if (!m_finder) {
        m_finder = new PlaceFinder(m_tiles, this);
        connect(m_finder, &PlaceFinder::chosen, this, &ListCartes::openPlace);
    }
    return m_finder;
}

// Typing a letter or a digit on the rows starts a search with it.
bool ListCartes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !text.isEmpty()
            && text.at(0).isLetterOrNumber()) {
            finder()->open(text);
            // Consumed here, or the list's own keyboard search would act on the same letter.
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void ListCartes::openPlace(int map, std::optional<QPoint> position)
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    auto *page = new Carte(mapEntry(map), m_tiles);
    stack->push(page);
    if (position)
        page->showPlace(*position);
}

MapListView *ListCartes::list() const
{
    // The cast relies on body() being the MapListView that the constructor hands to Page.
    return static_cast<MapListView *>(body());
}

void ListCartes::open(int row)
{
    if (PageStack *stack = PageStack::of(this))
        stack->push(new Carte(mapEntry(row), m_tiles));
}

} // namespace koriv
