/*
 * Answers accessibility queries about a page stack from its live child widgets, so that covered
 * entries drop out. Count, lookup and index all read one filtered list, rebuilt on each call, so
 * they agree as long as no entry is shown or hidden in between.
 */
#include "PageStackAccessible.h"

#include "PageStack.h"

#include <QAccessibleWidget>

namespace koriv {

namespace {

// The window of a page stack, whose children are its visible entries.
class PageStackAccessible : public QAccessibleWidget
{
public:
    explicit PageStackAccessible(QWidget *stack)
        : QAccessibleWidget(stack, stack->isWindow() ? QAccessible::Window : QAccessible::Client)
    {
    }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                      : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // An interface without a widget behind it casts to null, which the list never holds, so it
        // gives -1 too.
        return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> shown;
        for (QObject *object : widget()->children()) {
            // isHidden() looks at the widget's own state, so an entry that was shown counts even
            // while the window itself is not up yet.
            if (auto *w = qobject_cast<QWidget *>(object); w && !w->isWindow() && !w->isHidden())
                shown.append(w);
        }
        return shown;
    }
};

} // namespace

QAccessibleInterface *pageStackAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(PageStack::staticMetaObject.className()) && object->isWidgetType())
        return new PageStackAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace koriv
