#include "KeysHelp.h"

#include "DialogCard.h"
#include "ModalDialog.h"
#include "PageStack.h"
#include "Theme.h"
#include "ThemeWatcher.h"

#include <QGridLayout>
#include <QLabel>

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
    auto *table = new QWidget;
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const KeysHelpSection &section : keysHelpSections()) {
        if (row > 0)
            grid->setRowMinimumHeight(row++, 8);
        grid->addWidget(label(section.title, table, true, &Theme::dialogButtonText), row++, 0, 1, 2);
        for (const KeysHelpLine &line : section.lines) {
            grid->addWidget(label(line.keys, table, true, &Theme::dialogText), row, 0, Qt::AlignTop);
            grid->addWidget(label(line.action, table, false, &Theme::dialogText), row++, 1, Qt::AlignTop);
        }
    }
    return table;
}

} // namespace

const QList<KeysHelpSection> &keysHelpSections()
{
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
    if (!stack || qobject_cast<ModalDialog *>(stack->top()))
        return;
    showDialog(context, [](QWidget *dialog) {
        auto *card = new DialogCard(QStringLiteral("Raccourcis clavier"),
                                    QStringLiteral("Les touches du portail et de ses cartes."));
        card->addContent(keysTable());
        card->addButton(QStringLiteral("Fermer"), [dialog] { closeDialog(dialog); });
        return card;
    });
}

} // namespace koriv
