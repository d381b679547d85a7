/*
 * Runs the search card: each change of the field's text calls search(), which queries the index,
 * refills the list and the count, then has place() fit the card to them. open() builds the index
 * if it is not yet complete and moves the focus into the field; close() hides the card and hands
 * the focus back, while choose() hides it and emits the chosen map and position. Row n of the list
 * and m_shown[n] stand for the same result, and m_shown points into m_index rather than holding
 * copies.
 */
#include "PlaceFinder.h"

#include "catalogue/MapCatalogue.h"
#include "tiles/TileSource.h"
#include "ui/FocusRingPainter.h"
#include "ui/Theme.h"
#include "ui/ThemeWatcher.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <initializer_list>

namespace koriv {

namespace {

// Every colour of the finder, read from the theme here only.
struct Colours
{
    QColor card;
    QColor border;
    QColor text;
    QColor detail;
    QColor current;
};

Colours colours()
{
    const Theme &t = Theme::current();
    // In the order the fields are declared: the initialiser goes by position, and all five are
    // QColor, so a swap would still compile.
    return {t.dialogCard, t.dialogBorder, t.dialogText, t.dialogButtonText, t.pressed};
}

constexpr int cardWidth = 560;
constexpr int margin = 16;
constexpr int rowPadding = 8;

// A result on two lines: the place's name in bold, then its kind and map.
class ResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int detailRole = Qt::UserRole + 1;

    // Two lines plus the padding above and below: with a font 18 px high, 2 * 18 + 2 * 8 = 52 px.
    // place() multiplies the first row's height by the number of results, so rows must not differ
    // in height.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), 2 * option.fontMetrics.height() + 2 * rowPadding};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const Colours c = colours();
        const bool current = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, current ? c.current : c.card);
        const QRect text = option.rect.adjusted(12, rowPadding, -12, -rowPadding);
        QFont name = option.font;
        name.setBold(true);
        painter->setFont(name);
        painter->setPen(c.text);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(name).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->setFont(option.font);
        painter->setPen(c.detail);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                          option.fontMetrics.elidedText(index.data(detailRole).toString(), Qt::ElideRight,
                                                        text.width()));
        // The fill marks the selected row even when the focus is in the field; the ring appears
        // only while the list itself has it.
        if (current && (option.state & QStyle::State_HasFocus)) {
            paintFocusRing(*painter, QRectF(option.rect).adjusted(1, 1, -1, -1), 0, theme::focusRingWidth);
        }
        painter->restore();
    }
};

// Only a cut list names both numbers: 120 matches with 50 shown give "120 résultats, les 50
// premiers affichés".
QString countText(qsizetype total, qsizetype shown)
{
    if (total == 0)
        return QStringLiteral("Aucun lieu ne correspond");
    if (total == 1)
        return QStringLiteral("1 résultat");
    if (shown < total)
        return QStringLiteral("%1 résultats, les %2 premiers affichés").arg(total).arg(shown);
    return QStringLiteral("%1 résultats").arg(total);
}

} // namespace

// The three children start without a parent; adding them to the layout below makes them the
// card's, which then deletes them.
PlaceFinder::PlaceFinder(TileSource &tiles, QWidget *page)
    : QFrame(page)
    , m_tiles(tiles)
    , m_field(new QLineEdit)
    , m_count(new QLabel)
    , m_results(new QListWidget)
{
    setObjectName(QStringLiteral("placeFinder"));
    m_field->setObjectName(QStringLiteral("placeField"));
    m_count->setObjectName(QStringLiteral("placeCount"));
    m_results->setObjectName(QStringLiteral("placeResults"));
    setAccessibleName(QStringLiteral("Recherche de lieux"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    // The card's colours again whenever the system's change (a contrast theme).
    ThemeWatcher::follow(this, [this] {
        const Colours c = colours();
        QPalette pal = palette();
        pal.setColor(QPalette::Window, c.card);
        pal.setColor(QPalette::WindowText, c.text);
        pal.setColor(QPalette::Base, c.card);
        pal.setColor(QPalette::Text, c.text);
        setPalette(pal);
        // Set on each child as well: on Windows the field, the label and the
        // list take their class's system palette rather than the card's.
        for (QWidget *child : std::initializer_list<QWidget *>{m_field, m_count, m_results})
            child->setPalette(pal);
        // The fill too: a style sheet's border alone leaves the frame unpainted,
        // the map showing through around the field and the results.
        setStyleSheet(QStringLiteral("#placeFinder { background: %1; border: 1px solid %2; border-radius: %3px; }")
                          .arg(c.card.name(), c.border.name())
                          .arg(theme::tileRadius));
    });

    m_field->setPlaceholderText(QStringLiteral("Rechercher un lieu ou une carte"));
    m_field->setAccessibleName(QStringLiteral("Rechercher un lieu"));
    m_field->setClearButtonEnabled(true);
    m_count->setForegroundRole(QPalette::WindowText);
    // A view does not own its delegate, so the list is made its parent to have it deleted.
    m_results->setItemDelegate(new ResultDelegate(m_results));
    m_results->setAccessibleName(QStringLiteral("Résultats"));
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setUniformItemSizes(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_field);
    layout->addWidget(m_count);
    layout->addWidget(m_results, 1);

    connect(m_field, &QLineEdit::textChanged, this, &PlaceFinder::search);
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        choose(m_results->row(item));
    });
    m_field->installEventFilter(this);
    m_results->installEventFilter(this);
    page->installEventFilter(this);
    // A click or Tab elsewhere on the page puts the finder away.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null `now`, as when the application loses the focus, leaves the finder open; so does
        // focus on the page itself, which is not its own ancestor.
        if (isVisible() && now && parentWidget()->isAncestorOf(now) && !isAncestorOf(now))
            hide();
    });
    // Names packed with the maps arrive with them.
    connect(&tiles, &TileSource::mapsKnown, this, [this] {
        // search() has to follow, as m_shown still points into the index replaced here.
        rebuildIndex();
        search();
    });
    hide();
}

void PlaceFinder::rebuildIndex()
{
    m_index = PlaceIndex::of(m_tiles);
    // False if the source did not yet know its maps at this build; open() then builds the index
    // again the next time.
    m_indexComplete = m_tiles.knowsMaps();
}

void PlaceFinder::open(const QString &text)
{
    if (!m_indexComplete) {
        m_tiles.prepare();
        rebuildIndex();
    }
    // Noted only while hidden, so that opening it twice keeps the first widget to return to. Focus
    // outside the page, or on the page itself, is stored as null, and close() then focuses the
    // page.
    if (!isVisible()) {
        QWidget *focus = QApplication::focusWidget();
        m_returnFocus = focus && parentWidget()->isAncestorOf(focus) && !isAncestorOf(focus) ? focus : nullptr;
    }
    place();
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    if (!text.isEmpty() || m_field->text().isEmpty()) {
        m_field->setText(text);
        // setText() emits no signal when the text is unchanged, as when both are empty, so the
        // search is also run here.
        search();
    } else {
        m_field->selectAll();
    }
}

void PlaceFinder::close()
{
    // Hidden first, so that the focusChanged slot finds nothing to put away when the focus moves
    // below.
    hide();
    if (m_returnFocus)
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    else
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void PlaceFinder::search()
{
    const PlaceIndex::Matches matches = m_index.find(m_field->text(), shownAtMost);
    m_shown = matches.shown;
    m_results->clear();
    for (const PlaceIndex::Entry *entry : std::as_const(m_shown)) {
        const QString map = mapEntry(entry->map).title.toString();
        const QString detail = entry->position ? QStringLiteral("%1 · %2").arg(entry->kind, map) : entry->kind;
        auto *item = new QListWidgetItem(entry->name, m_results);
        item->setData(ResultDelegate::detailRole, detail);
        item->setData(Qt::AccessibleTextRole, entry->position
                          ? QStringLiteral("%1, %2, %3").arg(entry->name, entry->kind, map)
                          : QStringLiteral("%1, %2").arg(entry->name, entry->kind));
    }
    // Tested on the folded text: "-" alone folds to nothing, and the count then stays empty rather
    // than saying that no place matches.
    const bool typed = !foldForSearch(m_field->text()).isEmpty();
    const QString count = typed ? countText(matches.total, m_shown.size()) : QString();
    m_results->setVisible(!m_shown.isEmpty());
    // A keystroke that leaves the count as it was sends no event, so nothing is read out again.
    if (count != m_count->text()) {
        m_count->setText(count);
        m_field->setAccessibleDescription(count);
        // Screen readers hear the number of results as it changes.
        QAccessibleEvent changed(m_count, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    place();
}

void PlaceFinder::choose(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    // A copy, since a slot of chosen() may open the finder again and replace the list or the index
    // behind m_shown.
    const PlaceIndex::Entry entry = *m_shown[row];
    hide();
    emit chosen(entry.map, entry.position);
}

// At the top of the page, under its bar, as tall as its results need.
void PlaceFinder::place()
{
    const QWidget *page = parentWidget();
    // On a page 1000 px wide the card takes 560 px, starting at 220; on one of 500 px it takes 500
    // - 2 * 16 = 468 px, starting at 16.
    const int width = std::min(cardWidth, page->width() - 2 * margin);
    const int top = theme::topBarHeight + margin / 2;
    int height = m_field->sizeHint().height() + 24;
    if (!m_count->text().isEmpty())
        height += m_count->sizeHint().height() + layout()->spacing();
    if (!m_shown.isEmpty()) {
        const int row = m_results->sizeHintForRow(0);
        height += layout()->spacing() + row * int(m_shown.size()) + 2;
    }
    // A longer list scrolls in the height the page leaves, and a page too low for the card gives 0
    // rather than a negative height.
    height = std::max(0, std::min(height, page->height() - top - margin));
    setGeometry((page->width() - width) / 2, top, std::max(0, width), height);
}

bool PlaceFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && isVisible())
            place();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int current = m_results->currentRow();
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // From the field, or with no current row, Enter takes the first result; choose() ignores
        // row 0 when there is none.
        choose(watched == m_results && current >= 0 ? current : 0);
        return true;
    case Qt::Key_Down:
        if (watched == m_field && !m_shown.isEmpty()) {
            // Into the results, where a screen reader reads each one.
            m_results->setFocus(Qt::TabFocusReason);
            m_results->setCurrentRow(0);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (watched == m_results && current <= 0) {
            m_field->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    default:
        break;
    }
    // Typing in the results goes on in the field.
    if (watched == m_results && !key->text().isEmpty() && key->text().at(0).isPrint()
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Not a Tab or shortcut reason, on which QLineEdit selects its whole text: the insertion
        // would then replace what was typed instead of adding to it.
        m_field->setFocus(Qt::OtherFocusReason);
        m_field->insert(key->text());
        return true;
    }
    return false;
}

} // namespace koriv
