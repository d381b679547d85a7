#include "PageStack.h"

#include "AccessibleFactory.h"
#include "BackGestures.h"
#include "EnclosingWidget.h"
#include "FocusRing.h"
#include "PageStackAccessible.h"
#include "Page.h"
#include "WindowKeys.h"

namespace koriv {

PageStack::PageStack(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleFactory<pageStackAccessible>();
    new BackGestures(this);
    new WindowKeys(this);
}

PageStack *PageStack::of(const QWidget *context)
{
    return enclosingWidget<PageStack>(context);
}

void PageStack::push(Page *page)
{
    if (!m_entries.isEmpty()) {
        page->topBar()->addBackButton();
        connect(page->topBar(), &TopBar::backRequested, this, [this, page] {
            if (top() == page)
                pop();
        });
    }
    add(page, false);
}

void PageStack::pushOverlay(QWidget *overlay)
{
    add(overlay, true);
}

void PageStack::add(QWidget *widget, bool overlay)
{
    // The window's own focus widget, which is kept while another window is active.
    m_entries.append({widget, overlay, window()->focusWidget(), FocusRing::keyboardInUse()});
    widget->setParent(this);
    widget->setGeometry(rect());
    showTopmostPage();
    widget->show();
    widget->raise();
    if (!overlay)
        widget->setFocus();
    emit changed();
}

void PageStack::pop()
{
    if (m_entries.size() < 2)
        return;
    const Entry entry = m_entries.takeLast();
    // Show and enable what lies below, then hand the focus back before the
    // entry hides: hiding the focus holder first would pass the focus to the
    // window's first focusable widget on the way.
    showTopmostPage();
    if (entry.focusBefore && entry.focusBefore->isVisible())
        FocusRing::restoreFocus(entry.focusBefore, entry.openedFromKeyboard);
    entry.widget->hide();
    entry.widget->deleteLater();
    emit changed();
}

bool PageStack::canGoBack() const
{
    return m_entries.size() > 1 && !m_entries.last().overlay;
}

bool PageStack::goBack()
{
    if (!canGoBack())
        return false;
    pop();
    return true;
}

void PageStack::showTopmostPage()
{
    // Everything from the topmost full page up is visible; pages below it are
    // hidden, not destroyed, so they keep their state. Only the top entry is
    // enabled: a page under an overlay shows through but takes no input, even
    // from a widget that still had the focus.
    const qsizetype last = m_entries.size() - 1;
    qsizetype firstVisible = last;
    while (firstVisible > 0 && m_entries.at(firstVisible).overlay)
        --firstVisible;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        m_entries.at(i).widget->setEnabled(i == last);
        m_entries.at(i).widget->setVisible(i >= firstVisible);
    }
}

void PageStack::resizeEvent(QResizeEvent *)
{
    for (const Entry &entry : std::as_const(m_entries))
        entry.widget->setGeometry(rect());
}

} // namespace koriv
