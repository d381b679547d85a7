#pragma once

#include <QAccessibleWidget>

#include <functional>

namespace koriv {

// A widget's accessible interface with a role of its own, showing only the
// children `shows` accepts: what a screen reader would otherwise read twice
// (a label strip repeating its button's name, a dialog's message repeating
// the dialog's description) is left out.
class ChildrenAccessible : public QAccessibleWidget
{
public:
    ChildrenAccessible(QWidget *widget, QAccessible::Role role, std::function<bool(const QWidget *)> shows,
                       bool modal = false);

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QWidget *> shownChildren() const;

    std::function<bool(const QWidget *)> m_shows;
    bool m_modal;
};

} // namespace koriv
