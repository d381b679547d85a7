#include "BackGestures.h"

#include "PageStack.h"

#include <QAction>
#include <QMouseEvent>
#include <QWindow>

namespace koriv {

BackGestures::BackGestures(PageStack *stack)
    : QObject(stack)
    , m_stack(stack)
    , m_back(new QAction(tr("Back"), stack))
{
    m_back->setShortcuts(backKeys());
    m_back->setShortcutContext(Qt::WindowShortcut);
    // Holding the keys goes back one page, as one click on the back control does.
    m_back->setAutoRepeat(false);
    // Always enabled: where there is nothing to go back to (the home page, a
    // dialog) the keys do nothing, rather than reaching the focused widget as
    // a plain arrow that would move the focus.
    stack->addAction(m_back);
    connect(m_back, &QAction::triggered, stack, &PageStack::goBack);
    // The mouse's side buttons are watched on the window itself, before any
    // widget under the pointer sees (and perhaps swallows) them. The window
    // exists once the stack is shown.
    stack->installEventFilter(this);
}

QList<QKeySequence> BackGestures::backKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Back);
    keys.removeIf([](const QKeySequence &keySequence) {
        for (int i = 0; i < keySequence.count(); ++i) {
            if (keySequence[i].key() == Qt::Key_Backspace)
                return true;
        }
        return false;
    });
    return keys;
}

void BackGestures::watchWindow()
{
    QWindow *window = m_stack->window()->windowHandle();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool BackGestures::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stack) {
        if (event->type() == QEvent::Show)
            watchWindow();
        return false;
    }
    return handleSideButton(event);
}

// True when `event` comes from a side button, which then reaches no widget:
// the side buttons mean navigation, so the forward button, with no history to
// go to, does nothing at all rather than, say, making a list row current.
bool BackGestures::handleSideButton(const QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick
        && event->type() != QEvent::MouseButtonRelease)
        return false;
    const Qt::MouseButton button = static_cast<const QMouseEvent *>(event)->button();
    if (button != Qt::BackButton && button != Qt::ForwardButton)
        return false;
    // Each press goes back once; the double click that follows a quick second
    // press is not another step.
    if (button == Qt::BackButton && event->type() == QEvent::MouseButtonPress)
        m_stack->goBack();
    return true;
}

} // namespace koriv
