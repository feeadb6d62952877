#pragma once

// Removes a widget that may be on the stack of its own signal (a button that closes its pane,
// a chip whose click rebuilds its row): it leaves its parent and hides now, so nothing finds
// or draws it, and is deleted once control is back in the event loop.

#include <QPointer>
#include <QWidget>

namespace ostrel {

inline void retireWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace ostrel
