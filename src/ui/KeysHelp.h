#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace koriv {

// One line of the keys card: the keys, then what they do.
struct KeysHelpLine
{
    QString keys;
    QString action;
};

struct KeysHelpSection
{
    QString title;
    QList<KeysHelpLine> lines;
};

// The portal's keys, everywhere and on a map, as the keys card lists them.
const QList<KeysHelpSection> &keysHelpSections();

// Shows the keys card as a dialog over the page stack that holds `context`,
// closed with Escape or its button; does nothing while a dialog is open.
void showKeysHelp(QWidget *context);

} // namespace koriv
