#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWindow;

namespace koriv {

class PageStack;

// The desktop's ways of going back, for the window that holds a page stack:
// the platform's Back keys (Alt+Left on Windows and Linux) and the mouse's
// back button, pressed anywhere in the window. Each pops the top page exactly
// as its back control does, and does nothing where there is no back control
// to press: on the bottom page, and while a dialog is open. There is no
// forward history, so the forward gestures do nothing.
class BackGestures : public QObject
{
    Q_OBJECT

public:
    explicit BackGestures(PageStack *stack);

    // The platform's Back key sequences without Backspace, which Windows
    // lists among them but which users type to erase, not to leave a page.
    static QList<QKeySequence> backKeys();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();
    bool handleSideButton(const QEvent *event);

    PageStack *m_stack;
    QAction *m_back;
    QPointer<QWindow> m_window;
};

} // namespace koriv
