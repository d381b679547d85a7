#pragma once

#include "TopBar.h"

#include <QWidget>

namespace koriv {

// A full-window screen: a top bar over a body. Lives on a PageStack.
class Page : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of `body`.
    Page(const QString &title, TopBar::TitlePlacement placement, QWidget *body,
         QWidget *parent = nullptr);

    TopBar *topBar() const { return m_topBar; }
    QWidget *body() const { return m_body; }

private:
    TopBar *m_topBar;
    QWidget *m_body;
};

} // namespace koriv
