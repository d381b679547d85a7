/*
 * Tracks the latest kind of input and the latest focused widget through an event filter on the
 * application, and derives from both whether a ring is drawn. Presses update m_keyboard; each
 * FocusIn goes to focusIn, which picks the ring state from the focus reason and hands it to
 * setShown, the one place that stores the state and announces it. restoreFocus leaves a note in
 * m_returning that the next FocusIn uses up. The filter lets every event through.
 */
#include "FocusRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QWidget>

namespace koriv {

namespace {

// A modifier held alone is not keyboard use: pressing Ctrl for a Ctrl+click must not bring up the
// ring.
bool isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

FocusRing::FocusRing(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

FocusRing *FocusRing::instance()
{
    // The application owns the ring and deletes it; the QPointer then turns null instead of
    // dangling.
    static QPointer<FocusRing> ring;
    if (!ring)
        ring = new FocusRing(qApp);
    return ring;
}

bool FocusRing::shows(const QWidget *widget)
{
    const FocusRing *ring = instance();
    return widget && widget->hasFocus() && widget == ring->m_widget && ring->m_shown;
}

bool FocusRing::keyboardInUse()
{
    return instance()->m_keyboard;
}

void FocusRing::restoreFocus(QWidget *widget, bool ring)
{
    FocusRing *self = instance();
    // A widget that already has the focus gets no FocusIn, so its ring is set directly.
    if (widget->hasFocus()) {
        self->setShown(widget, ring);
        return;
    }
    // The note must be in place before setFocus, which can deliver the FocusIn before it returns.
    self->m_returning = widget;
    self->m_returningRing = ring;
    widget->setFocus(Qt::OtherFocusReason);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:  // a key taken by a shortcut never arrives as a press
    case QEvent::KeyPress:
        if (!isModifierOnly(static_cast<QKeyEvent *>(event)->key())) {
            m_keyboard = true;
            // The !m_shown test spares a repaint and a signal on every further key while the ring
            // is already up.
            if (m_widget && m_widget->hasFocus() && !m_shown)
                setShown(m_widget, true);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        m_keyboard = false;
        if (m_shown)
            setShown(m_widget, false);
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            focusIn(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        // m_widget and m_shown are kept, so that a window made active again can give the widget
        // the ring it had.
        if (watched->isWidgetType())
            emit changed(static_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::focusIn(QWidget *widget, Qt::FocusReason reason)
{
    const bool returning = widget == m_returning;
    // The note serves one FocusIn only, even if another widget took the focus, so an old request
    // cannot affect a later return.
    m_returning = nullptr;
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        setShown(widget, true);
        break;
    case Qt::MouseFocusReason:
        setShown(widget, false);
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // The window or a popup gives the focus back where it was: so is the ring.
        if (returning)
            setShown(widget, m_returningRing);
        else
            setShown(widget, widget == m_widget ? m_shown : m_keyboard);
        break;
    default:
        // Focus set by code follows the latest press, unless restoreFocus asked for a given ring.
        setShown(widget, returning ? m_returningRing : m_keyboard);
        break;
    }
}

void FocusRing::setShown(QWidget *widget, bool shown)
{
    m_widget = widget;
    m_shown = shown;
    // Polishing again is costly, so it happens only when the property really changes; the repaint
    // and the signal follow in any case.
    if (widget->property("keyboardFocus").toBool() != shown) {
        widget->setProperty("keyboardFocus", shown);
        if (widget->testAttribute(Qt::WA_StyleSheet)) {
            // Style sheets read properties when they polish a widget.
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
        }
    }
    widget->update();
    emit changed(widget);
}

} // namespace koriv
