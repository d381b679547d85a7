#pragma once

#include <QWidget>

namespace koriv {

// The nearest widget of type T that holds `widget`, `widget` itself
// included, found the way a widget finds its window; null if none does.
template<typename T>
T *enclosingWidget(const QWidget *widget)
{
    for (QWidget *w = const_cast<QWidget *>(widget); w; w = w->parentWidget()) {
        if (auto *found = qobject_cast<T *>(w))
            return found;
    }
    return nullptr;
}

} // namespace koriv
