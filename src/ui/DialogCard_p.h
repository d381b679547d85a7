#pragma once

// Not part of the product's interface: what tests read from a dialog's card.

#include "DialogCard.h"

namespace koriv {

struct Q_AUTOTEST_EXPORT DialogCardTestAccess
{
    static QLabel *titleLabel(const DialogCard &card) { return card.m_title; }
    static QLabel *messageLabel(const DialogCard &card) { return card.m_message; }
    // In the order they were added.
    static const QList<QPushButton *> &buttons(const DialogCard &card) { return card.m_buttons; }
};

} // namespace koriv
