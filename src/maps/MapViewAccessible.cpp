#include "MapViewAccessible.h"

#include "MapView.h"

#include <QAccessibleWidget>

namespace koriv {

// The widget's own interface with the image role: the name and description
// are still read from the widget (accessibleName, accessibleDescription).
QAccessibleInterface *mapViewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(MapView::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace koriv
