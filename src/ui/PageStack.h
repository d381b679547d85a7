#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace koriv {

class Page;

// The window's one navigation owner. Entries are full pages, which cover
// everything below them, and overlays (modal dialogs), which leave the page
// below visible. Covered entries stay alive, scroll positions and all, but
// only the top entry is enabled, so nothing below it takes input. The bottom
// entry is never popped. Besides each page's back control, the desktop's back
// gestures (BackGestures) pop the top page.
class PageStack : public QWidget
{
    Q_OBJECT

public:
    explicit PageStack(QWidget *parent = nullptr);

    // The stack that holds `context`, found the way a widget finds its window;
    // null outside any stack.
    static PageStack *of(const QWidget *context);

    // Pushes a full page (taking ownership); every page above the first gets
    // the back control, which pops it.
    void push(Page *page);

    // Pushes a modal entry laid over the whole stack (taking ownership). The
    // entry paints its own shading and takes every click and key meant for
    // what lies below.
    void pushOverlay(QWidget *overlay);

    // Removes and deletes the top entry and gives the window's keyboard focus
    // back to where it was when that entry was pushed, with the focus ring
    // shown if the entry was opened from the keyboard. Does nothing on the
    // bottom entry.
    void pop();

    // Whether the top entry is a page with a back control: a full page above
    // the bottom one, not a dialog.
    bool canGoBack() const;
    // Pops the top page as its back control does, if canGoBack(); returns
    // whether it did.
    bool goBack();

    int depth() const { return int(m_entries.size()); }
    QWidget *top() const { return m_entries.isEmpty() ? nullptr : m_entries.last().widget; }
    QWidget *entryAt(int index) const { return m_entries.at(index).widget; }

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry
    {
        QWidget *widget;
        bool overlay;
        QPointer<QWidget> focusBefore;
        bool openedFromKeyboard;  // the focus comes back with its ring if so
    };

    void add(QWidget *widget, bool overlay);
    void showTopmostPage();

    QList<Entry> m_entries;
};

} // namespace koriv
