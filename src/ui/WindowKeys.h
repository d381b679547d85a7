#pragma once

#include <QObject>

class QAction;

namespace koriv {

class PageStack;

// The keys of the window that holds a page stack, on any page: F11 toggles
// full screen, F1 shows the portal's keys (KeysHelp). Escape leaves full
// screen only when nothing in the window took it: a dialog, a zoomed map
// and any other widget that uses Escape keep it.
class WindowKeys : public QObject
{
    Q_OBJECT

public:
    explicit WindowKeys(PageStack *stack);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleFullScreen();

    PageStack *m_stack;
};

} // namespace koriv
