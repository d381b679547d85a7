/*
 * Stacks the top bar over the body in one column without margins or gaps; the body takes all the
 * height the bar leaves.
 */
#include "Page.h"

#include <QVBoxLayout>

namespace koriv {

Page::Page(const QString &title, TopBar::TitlePlacement placement, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_topBar(new TopBar(title, placement, this))
    , m_body(body)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar);
    layout->addWidget(m_body, 1);
}

} // namespace koriv
