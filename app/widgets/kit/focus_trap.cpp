/*
 * Walks Qt's focus chain from the current focus widget, or from the container when the focus lies
 * outside it. It gives the focus to the first descendant that is visible, enabled and takes Tab
 * focus. The walk stops once it comes round to where it started.
 */
#include "app/widgets/kit/focus_trap.h"

#include <QWidget>

namespace ostrel {

bool moveFocusWithin(QWidget *container, bool next)
{
    QWidget *start = container->window()->focusWidget();
    if (!start || (start != container && !container->isAncestorOf(start)))
        start = container;
    QWidget *candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        const bool inside = candidate == container || container->isAncestorOf(candidate);
        if (inside && candidate != container && candidate->isVisible() && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate && candidate != start);
    return true;
}

} // namespace ostrel
