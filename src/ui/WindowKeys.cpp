/*
 * Binds window-wide keys to a page stack: F11 and F1 as actions, Escape through an event filter.
 * The object and its actions are children of the stack and go with it.
 */
#include "WindowKeys.h"

#include "KeysHelp.h"
#include "PageStack.h"

#include <QAction>
#include <QKeyEvent>

namespace koriv {

namespace {

QAction *windowAction(PageStack *stack, Qt::Key key)
{
    auto *action = new QAction(stack);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WindowShortcut);
    // Otherwise holding F11 down would flip full screen over and over.
    action->setAutoRepeat(false);
    // A shortcut works only once its action belongs to a widget; having the stack as parent is not
    // enough.
    stack->addAction(action);
    return action;
}

} // namespace

WindowKeys::WindowKeys(PageStack *stack)
    : QObject(stack)
    , m_stack(stack)
{
    connect(windowAction(stack, Qt::Key_F11), &QAction::triggered, this, &WindowKeys::toggleFullScreen);
    connect(windowAction(stack, Qt::Key_F1), &QAction::triggered, this, [this] { showKeysHelp(m_stack); });
    // A key no widget took comes up to the stack last.
    stack->installEventFilter(this);
}

void WindowKeys::toggleFullScreen()
{
    QWidget *window = m_stack->window();
    // Flips the full screen bit alone, so a window that was maximised before is maximised again
    // afterwards.
    window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

// Consumes Escape only when it has just left full screen; other events carry on to the stack.
bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stack && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier
            && m_stack->window()->isFullScreen()) {
            toggleFullScreen();
            return true;
        }
    }
    return false;
}

} // namespace koriv
