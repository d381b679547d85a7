#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace koriv {

// Decides whether the keyboard focus is drawn, as a browser's :focus-visible
// does. The focused widget shows its ring only when the focus came from the
// keyboard: Tab, Backtab, arrows, a key pressed while it has the focus, or a
// page opened from the keyboard taking it. A mouse press hides it, so a click
// leaves no ring behind. The application has one, which watches every input
// event from its first use on.
//
// Widgets that paint their own ring ask shows() and repaint on changed().
// Widgets drawn by a style sheet get the dynamic property "keyboardFocus",
// to select on together with :focus.
class FocusRing : public QObject
{
    Q_OBJECT

public:
    static FocusRing *instance();

    // Whether `widget` has the focus and should show it.
    static bool shows(const QWidget *widget);

    // Whether the latest key or button press was a key's: what a page or a
    // dialog opened now is opened with.
    static bool keyboardInUse();

    // Gives the focus back to `widget` as a return to it (from a page or a
    // dialog that it opened), its ring shown as `ring` says rather than as the
    // latest input would have it. When the window is not active, this holds
    // until the window gets the focus.
    static void restoreFocus(QWidget *widget, bool ring);

signals:
    // `widget`'s ring may have appeared or disappeared.
    void changed(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QObject *parent);
    void focusIn(QWidget *widget, Qt::FocusReason reason);
    void setShown(QWidget *widget, bool shown);

    QPointer<QWidget> m_widget;  // the latest widget to get the focus
    bool m_shown = false;        // whether m_widget shows its ring
    bool m_keyboard = false;     // the latest press was a key's
    QPointer<QWidget> m_returning;  // a restoreFocus() not yet delivered
    bool m_returningRing = false;
};

} // namespace koriv
