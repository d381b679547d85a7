/*
 * Presents the map list to assistive technology as a list object with one child object per row.
 * The factory wraps a MapListView, and the list object makes a row's object when it is first asked
 * for, registers it with Qt and keeps its id. Rows hold just a guarded view pointer and a row
 * number, and read text, position and state from the view at each call, so scrolling leaves
 * nothing to update.
 */
#include "MapListAccessible.h"

#include "MapListView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace koriv {

namespace {

// A row has no QObject behind it, so Qt cannot find or release its interface through one; the list
// object does both by id.
class MapRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MapRowAccessible(MapListView *view, int row)
        : m_view(view)
        , m_row(row)
    {
    }

    // A client may still hold a row after the view is destroyed; the guarded pointer is null by
    // then, and the row reports itself invalid.
    bool isValid() const override { return m_view && m_row < m_view->model()->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return index().data(Qt::AccessibleTextRole).toString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_view->visualRect(index());
        // visualRect() is relative to the viewport, while accessibility clients expect screen
        // coordinates.
        return {m_view->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        // Intersecting is enough, so a row partly scrolled out still counts as in view.
        const bool inView = m_view->isVisible() && m_view->viewport()->rect().intersects(m_view->visualRect(index()));
        s.invisible = !inView;
        s.offscreen = !inView;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the press action through this cast; inheriting the action interface alone
        // would not expose it.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString &) const override { return QStringLiteral("Ouvre la carte"); }
    QStringList keyBindingsForAction(const QString &) const override { return {QStringLiteral("Return")}; }

    void doAction(const QString &actionName) override
    {
        // Emits the view's own signal, so the map opens by the same path as a click or Return.
        if (actionName == pressAction() && isValid())
            emit m_view->opened(m_row);
    }

private:
    QModelIndex index() const { return m_view->model()->index(m_row, 0); }

    QPointer<MapListView> m_view;
    int m_row;
};

// The list, whose children are its rows, each kept under one id for as long
// as the list lives.
class MapListViewAccessible : public QAccessibleWidget
{
public:
    explicit MapListViewAccessible(MapListView *view)
        : QAccessibleWidget(view, QAccessible::List)
    {
    }

    ~MapListViewAccessible() override
    {
        // Registered interfaces belong to Qt's accessibility cache, so they are deleted through it
        // by id, not by pointer.
        for (QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return view()->model()->rowCount(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = m_rows.constFind(index);
        // Registered once per row: later calls return the same object, which indexOfChild()
        // depends on when it compares pointers.
        if (found == m_rows.cend())
            found = m_rows.insert(index, QAccessible::registerAccessibleInterface(new MapRowAccessible(view(), index)));
        return QAccessible::accessibleInterface(*found);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates and indexAt() wants viewport ones. Below the
        // last row the index is invalid and there is no child.
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    MapListView *view() const { return static_cast<MapListView *>(widget()); }

    // Mutable because child() is const yet adds rows on demand.
    mutable QHash<int, QAccessible::Id> m_rows;
};

} // namespace

QAccessibleInterface *mapListAccessible(const QString &className, QObject *object)
{
    // Qt tries the factory with each class name up the inheritance chain, so an exact match also
    // covers subclasses. Null leaves the object to other factories.
    if (className == QLatin1String(MapListView::staticMetaObject.className()) && object->isWidgetType())
        return new MapListViewAccessible(static_cast<MapListView *>(object));
    return nullptr;
}

} // namespace koriv
