#include "ThemeWatcher.h"

#include "SystemTheme.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace koriv {

namespace {

Theme themeNow()
{
    const std::optional<SystemColours> system = systemColoursToFollow();
    return system ? Theme::fromSystem(*system) : Theme::standard();
}

} // namespace

ThemeWatcher::ThemeWatcher(QObject *parent)
    : QObject(parent)
    , m_theme(themeNow())
{
    qApp->installEventFilter(this);
}

ThemeWatcher *ThemeWatcher::instance()
{
    static QPointer<ThemeWatcher> watcher;
    if (!watcher)
        watcher = new ThemeWatcher(qApp);
    return watcher;
}

void ThemeWatcher::follow(QWidget *widget, const std::function<void()> &apply)
{
    apply();
    connect(instance(), &ThemeWatcher::changed, widget, [widget, apply] {
        apply();
        widget->update();
    });
}

bool ThemeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Windows switching its contrast theme changes the palette Qt reads from
    // it, and tells every window of a theme change.
    if ((event->type() == QEvent::ApplicationPaletteChange && watched == qApp)
        || (event->type() == QEvent::ThemeChange && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()))
        refresh();
    return false;
}

void ThemeWatcher::refresh()
{
    Theme theme = themeNow();
    if (theme == m_theme)
        return;
    m_theme = std::move(theme);
    emit changed();
    for (QWidget *widget : QApplication::allWidgets())
        widget->update();
}

} // namespace koriv
