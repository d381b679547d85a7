/*
 * Answers accessibility queries about a map view by reading its viewport and loading state at each
 * call, so nothing here is cached or needs updating.
 */
#include "MapViewAccessible.h"

#include "MapView.h"

#include <QAccessibleWidget>

namespace koriv {

namespace {

// Reads the view's public state, as Qt's own interfaces read their widgets'.
class MapViewAccessible : public QAccessibleWidget
{
public:
    explicit MapViewAccessible(MapView *view)
        : QAccessibleWidget(view, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // Other texts, the name included, come from the widget's own properties through the base
        // class.
        if (t == QAccessible::Description)
            return mapViewDescription(view()->viewport());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.busy = view()->isLoading();
        return s;
    }

private:
    // The cast holds because the constructor accepts only a MapView.
    MapView *view() const { return static_cast<MapView *>(widget()); }
};

} // namespace

QAccessibleInterface *mapViewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(MapView::staticMetaObject.className()) && object->isWidgetType())
        return new MapViewAccessible(static_cast<MapView *>(object));
    // Null lets Qt go on to other factories, then to the object's base classes.
    return nullptr;
}

QString mapViewDescription(const MapViewport &viewport)
{
    // Only %1 is replaced, the last % being literal: 150 gives "Zoom 150 %".
    return viewport.isDefault() ? QStringLiteral("Ajustée à la largeur")
                                : QStringLiteral("Zoom %1 %").arg(viewport.zoomPercent());
}

} // namespace koriv
