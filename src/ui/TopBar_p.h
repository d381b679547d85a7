#pragma once

// Not part of the product's interface: what tests and the benchmark read from
// a page's top bar.

#include "TopBar.h"

#include <QLabel>

namespace koriv {

struct Q_AUTOTEST_EXPORT TopBarTestAccess
{
    static QString title(const TopBar &bar) { return bar.m_title->text(); }
    static QLabel *titleLabel(const TopBar &bar) { return bar.m_title; }
    // Null until the page stack has given the bar its back control.
    static QToolButton *backButton(const TopBar &bar) { return bar.m_back; }
};

} // namespace koriv
