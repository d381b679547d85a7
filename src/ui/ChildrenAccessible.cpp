/*
 * Filters a widget's children for assistive tools. Count, lookup by index and reverse lookup each
 * rebuild the same filtered list, so they agree as long as the children do not change between
 * calls.
 */
#include "ChildrenAccessible.h"

#include <QWidget>

namespace koriv {

ChildrenAccessible::ChildrenAccessible(QWidget *widget, QAccessible::Role role,
                                       std::function<bool(const QWidget *)> shows, bool modal)
    : QAccessibleWidget(widget, role)
    , m_shows(std::move(shows))
    , m_modal(modal)
{
}

QAccessible::State ChildrenAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = m_modal;
    return state;
}

int ChildrenAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *ChildrenAccessible::child(int index) const
{
    const QList<QWidget *> children = shownChildren();
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index)) : nullptr;
}

int ChildrenAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // A null interface, a non-widget or a child left out gives -1.
    return child ? int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
}

QList<QWidget *> ChildrenAccessible::shownChildren() const
{
    QList<QWidget *> shown;
    for (QObject *object : widget()->children()) {
        // isHidden() is true only for a child itself hidden, so children still count while their
        // parent is not shown.
        if (auto *w = qobject_cast<QWidget *>(object); w && !w->isWindow() && !w->isHidden() && m_shows(w))
            shown.append(w);
    }
    return shown;
}

} // namespace koriv
