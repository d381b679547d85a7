/*
 * Builds a map page around a MapView and routes the finder's results. The find shortcut creates
 * the finder once and reopens it afterwards. A chosen place is shown here or on a new Carte pushed
 * onto the page stack.
 */
#include "Carte.h"

#include "MapView.h"
#include "find/PlaceFinder.h"
#include "ui/PageStack.h"

#include <QShortcut>

namespace koriv {

Carte::Carte(const KtvsCardData &card, TileSource &tiles, QWidget *parent)
    : Page(card.title.toString(), TopBar::TitlePlacement::Start,
           new MapView(tiles, card.imagePath.toString(), card.title.toString()), parent)
    , m_card(card)
    , m_tiles(tiles)
{
    setFocusProxy(mapView());  // the zoom and pan keys work as soon as the page shows
    auto *find = new QShortcut(QKeySequence::Find, this, [this] { finder()->open(); });
    find->setContext(Qt::WidgetWithChildrenShortcut);
}

PlaceFinder *Carte::finder()
{
    if (!m_finder) {
        m_finder = new PlaceFinder(m_tiles, this);
        connect(m_finder, &PlaceFinder::chosen, this, &Carte::openPlace);
    }
    return m_finder;
}

void Carte::showPlace(QPoint position)
{
    mapView()->showPlace(position);
}

void Carte::openPlace(int map, std::optional<QPoint> position)
{
    const KtvsCardData &card = mapEntry(map);
    // Compares addresses, not contents: m_card is a reference, so the page recognises its own map
    // only when built from the catalogue entry itself.
    if (&card == &m_card) {
        mapView()->setFocus(Qt::OtherFocusReason);
        if (position)
            showPlace(*position);
        return;
    }
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    auto *page = new Carte(card, m_tiles);
    stack->push(page);
    if (position)
        page->showPlace(*position);
}

MapView *Carte::mapView() const
{
    // The cast is unchecked; it relies on the constructor handing Page a MapView as its body.
    return static_cast<MapView *>(body());
}

} // namespace koriv
