/*
 * Builds the card that lists the keyboard shortcuts and shows it as a modal dialog. The texts live
 * in one static list, which keysTable turns into a grid of labels; a scroll area wraps the grid so
 * that it can be shorter than its contents. The focus stays on the card's button, so the scroll
 * area filters that button's key presses and turns the scrolling ones into scroll bar actions. The
 * list only describes the keys: nothing here binds them.
 */
#include "KeysHelp.h"

#include "DialogCard.h"
#include "ModalDialog.h"
#include "PageStack.h"
#include "Theme.h"
#include "ThemeWatcher.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace koriv {

namespace {

// A label in the theme's colour that `colour` picks, again on every change of
// theme.
QLabel *label(const QString &text, QWidget *parent, bool bold, QColor Theme::*colour)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    // The label is what the watcher follows for, and the member pointer is applied to the current
    // theme on each run, so no colour is stored.
    ThemeWatcher::follow(label, [label, colour] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Theme::current().*colour);
        label->setPalette(palette);
    });
    return label;
}

// The sections as a grid: each section's title across, then its keys on the
// left and what they do on the right.
QWidget *keysTable()
{
    // Created without a parent: setWidget in KeysScrollArea takes ownership.
    auto *table = new QWidget;
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    // The action column takes all the spare width, and the keys column stays as narrow as its
    // labels allow.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const KeysHelpSection &section : keysHelpSections()) {
        // Each section but the first starts with an empty row 8 high. The first title is in row 0
        // and its five lines in rows 1 to 5, row 6 is the gap, the second title is in row 7 and
        // its eight lines in rows 8 to 15.
        if (row > 0)
            grid->setRowMinimumHeight(row++, 8);
        grid->addWidget(label(section.title, table, true, &Theme::dialogButtonText), row++, 0, 1, 2);
        for (const KeysHelpLine &line : section.lines) {
            // The row advances only after the second label, so both share it; top alignment keeps
            // the keys level with the first line of a wrapped action.
            grid->addWidget(label(line.keys, table, true, &Theme::dialogText), row, 0, Qt::AlignTop);
            grid->addWidget(label(line.action, table, false, &Theme::dialogText), row++, 1, Qt::AlignTop);
        }
    }
    return table;
}

// The table in a scroll area as tall as the table: the card keeps its
// natural size, and scrolls where a large text makes it taller than the
// window. The keys that scroll reach it from the card's buttons, which hold
// the focus.
class KeysScrollArea : public QScrollArea
{
public:
    explicit KeysScrollArea(QWidget *table)
    {
        setWidget(table);
        // The table follows the viewport's width, so its labels wrap instead of needing the
        // horizontal scroll bar, which is off.
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        // This must come after setWidget, which turns the table's background filling on; without
        // it the card's panel would be covered.
        table->setAutoFillBackground(false);
    }

    bool hasHeightForWidth() const override { return true; }
    // The labels wrap, so the height depends on the width; passing on the table's answer lets the
    // dialog ask the card for a height that fits all lines.
    int heightForWidth(int width) const override { return widget()->heightForWidth(width); }
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override
    {
        // Three lines of text are the least height. Reporting the table's full height here would
        // keep the layout from shrinking the area, and nothing would ever scroll.
        return {widget()->minimumSizeHint().width(), 3 * fontMetrics().height()};
    }

    // The filter goes on the widget that holds the focus, as key presses are sent there and not to
    // the scroll area.
    void scrollWithKeysOf(QWidget *holder) { holder->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto action = scrollAction(static_cast<QKeyEvent *>(event)->key());
            // A maximum of 0 means that the whole table is visible; the key then goes on to the
            // button as usual.
            if (action != QAbstractSlider::SliderNoAction && verticalScrollBar()->maximum() > 0) {
                verticalScrollBar()->triggerAction(action);
                // Swallowing the key keeps the button from acting on it as well, for instance by
                // moving the focus on an arrow.
                return true;
            }
        }
        // QScrollArea also filters the events of its own content to follow its size, so everything
        // else must reach the base class.
        return QScrollArea::eventFilter(watched, event);
    }

private:
    static QAbstractSlider::SliderAction scrollAction(int key)
    {
        switch (key) {
        case Qt::Key_Up: return QAbstractSlider::SliderSingleStepSub;
        case Qt::Key_Down: return QAbstractSlider::SliderSingleStepAdd;
        case Qt::Key_PageUp: return QAbstractSlider::SliderPageStepSub;
        case Qt::Key_PageDown: return QAbstractSlider::SliderPageStepAdd;
        default: return QAbstractSlider::SliderNoAction;
        }
    }
};

} // namespace

const QList<KeysHelpSection> &keysHelpSections()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<KeysHelpSection> sections{
        {QStringLiteral("Sur toutes les pages"), {
            {QStringLiteral("F1"), QStringLiteral("Afficher ces raccourcis")},
            {QStringLiteral("F11"), QStringLiteral("Passer en plein écran ou en sortir")},
            {QStringLiteral("Échap"), QStringLiteral("Fermer une fenêtre, quitter le plein écran")},
            {QStringLiteral("Alt+Gauche"), QStringLiteral("Revenir à la page précédente")},
            {QStringLiteral("Tab, Maj+Tab"), QStringLiteral("Aller d'un élément à l'autre")},
        }},
        {QStringLiteral("Sur une carte"), {
            {QStringLiteral("+  −"), QStringLiteral("Zoom avant, zoom arrière")},
            {QStringLiteral("1"), QStringLiteral("Zoom à 100 %")},
            {QStringLiteral("F"), QStringLiteral("Toute la carte")},
            {QStringLiteral("0, Échap"), QStringLiteral("Revenir à la vue de départ")},
            {QStringLiteral("Flèches"), QStringLiteral("Déplacer la carte zoomée")},
            {QStringLiteral("Pg préc., Pg suiv."), QStringLiteral("Monter, descendre d'un écran")},
            {QStringLiteral("Début, Fin"), QStringLiteral("Aller en haut, en bas de la carte")},
            {QStringLiteral("?"), QStringLiteral("Afficher ces raccourcis")},
        }},
    };
    return sections;
}

void showKeysHelp(QWidget *context)
{
    PageStack *stack = PageStack::of(context);
    // Asking for help again while the card is open must not stack a second one; any other modal
    // dialog on top blocks it too. Testing the stack here also spares showDialog its failure,
    // whose result is ignored below.
    if (!stack || qobject_cast<ModalDialog *>(stack->top()))
        return;
    showDialog(context, [](QWidget *dialog) {
        auto *card = new DialogCard(QStringLiteral("Raccourcis clavier"),
                                    QStringLiteral("Les touches du portail et de ses cartes."));
        auto *keys = new KeysScrollArea(keysTable());
        card->addContent(keys);
        card->addButton(QStringLiteral("Fermer"), [dialog] { closeDialog(dialog); });
        // The search finds only buttons that already exist, so it has to follow addButton; a
        // button added later would not scroll the table.
        for (QPushButton *button : card->findChildren<QPushButton *>())
            keys->scrollWithKeysOf(button);
        return card;
    });
}

} // namespace koriv
