#include "PageStack.h"

#include "Page.h"

#include <QApplication>

namespace koriv {

PageStack::PageStack(QWidget *parent)
    : QWidget(parent)
{
}

PageStack *PageStack::of(const QWidget *context)
{
    for (QWidget *w = const_cast<QWidget *>(context); w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(w))
            return stack;
    }
    return nullptr;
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
    m_entries.append({widget, overlay, QApplication::focusWidget()});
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
    // Show what lies below before the entry goes, so focus has somewhere to land.
    showTopmostPage();
    entry.widget->hide();
    entry.widget->deleteLater();
    if (entry.focusBefore && entry.focusBefore->isVisible())
        entry.focusBefore->setFocus(Qt::OtherFocusReason);
    emit changed();
}

void PageStack::showTopmostPage()
{
    // Everything from the topmost full page up is visible; pages below it are
    // hidden, not destroyed, so they keep their state.
    qsizetype firstVisible = m_entries.size() - 1;
    while (firstVisible > 0 && m_entries.at(firstVisible).overlay)
        --firstVisible;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_entries.at(i).widget->setVisible(i >= firstVisible);
}

void PageStack::resizeEvent(QResizeEvent *)
{
    for (const Entry &entry : std::as_const(m_entries))
        entry.widget->setGeometry(rect());
}

} // namespace koriv
