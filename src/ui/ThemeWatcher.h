#pragma once

#include "Theme.h"

#include <QObject>

#include <functional>

class QWidget;

namespace koriv {

// Holds the theme in force and makes it again when the system's colours
// change while the portal runs (a new application palette, a theme change,
// Windows' contrast theme switched on or off). The application has one,
// made at the first use of Theme::current().
class ThemeWatcher : public QObject
{
    Q_OBJECT

public:
    static ThemeWatcher *instance();

    const Theme &theme() const { return m_theme; }

    // Calls `apply` now and, with `widget` repainted, after every change of
    // theme while `widget` lives: for colours a widget holds in its palette
    // or a style sheet.
    static void follow(QWidget *widget, const std::function<void()> &apply);

signals:
    // The theme has changed; every widget that paints with it is repainted.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void refresh();

private:
    explicit ThemeWatcher(QObject *parent);

    Theme m_theme;
};

} // namespace koriv
