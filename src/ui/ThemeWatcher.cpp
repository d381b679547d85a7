/*
 * Keeps the application's one Theme in step with the system's colours. Qt events caught by an
 * application-wide filter, and on Windows native messages too, lead to refresh(), which builds the
 * theme afresh and compares it with the one held. Only a difference is stored, announced through
 * changed() and followed by a repaint of the widgets, so several notices of the same switch cost
 * one update.
 */
#include "ThemeWatcher.h"

#include "SystemTheme.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#ifdef Q_OS_WIN
#include "win32/HighContrast.h"

#include <QAbstractNativeEventFilter>
#endif

namespace koriv {

namespace {

Theme themeNow()
{
    const std::optional<SystemColours> system = systemColoursToFollow();
    return system ? Theme::fromSystem(*system) : Theme::standard();
}

#ifdef Q_OS_WIN
// Windows tells every window of a change of contrast theme, which may leave
// Qt's palette as it was.
class SettingChanges : public QAbstractNativeEventFilter
{
public:
    explicit SettingChanges(ThemeWatcher *watcher)
        : m_watcher(watcher)
    {
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        // Queued, so refresh() runs from the event loop, after Qt has had its own turn with this
        // message.
        if (win32::changesColours(message))
            QMetaObject::invokeMethod(m_watcher, "refresh", Qt::QueuedConnection);
        // The message is only observed; true would keep it from Qt.
        return false;
    }

private:
    ThemeWatcher *m_watcher;
};
#endif

} // namespace

ThemeWatcher::ThemeWatcher(QObject *parent)
    : QObject(parent)
    , m_theme(themeNow())
{
    qApp->installEventFilter(this);
#ifdef Q_OS_WIN
    auto *settingChanges = new SettingChanges(this);
    qApp->installNativeEventFilter(settingChanges);
    connect(this, &QObject::destroyed, [settingChanges] {
        qApp->removeNativeEventFilter(settingChanges);
        delete settingChanges;
    });
#endif
}

ThemeWatcher *ThemeWatcher::instance()
{
    // Goes null when the application deletes its child, so a later call makes a new watcher
    // instead of returning a dangling one.
    static QPointer<ThemeWatcher> watcher;
    if (!watcher)
        watcher = new ThemeWatcher(qApp);
    return watcher;
}

void ThemeWatcher::follow(QWidget *widget, const std::function<void()> &apply)
{
    apply();
    // With the widget as context, the connection ends when the widget is destroyed, and the
    // captured pointer is not used after that.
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
    // Stored before the signal, so slots that read theme() get the new colours.
    m_theme = std::move(theme);
    emit changed();
    for (QWidget *widget : QApplication::allWidgets())
        widget->update();
}

} // namespace koriv
