/*
 * Merges the nearest KeyboardScope with the platform's bottom inset: the keyboard counts as up if
 * either reports it, and the inset is the larger of the two.
 */
#include "app/widgets/keyboard_scope.h"

#include "app/platform/view_insets.h"

#include <algorithm>

namespace ostrel {

bool keyboardUp(const QWidget *widget)
{
    const KeyboardScope *scope = KeyboardScope::maybeOf(widget);
    return (scope && scope->value().visible) || platformBottomInset(widget) > 0;
}

double keyboardInset(const QWidget *widget)
{
    const KeyboardScope *scope = KeyboardScope::maybeOf(widget);
    // A scope inset of 280 with a platform inset of 0 gives 280; with no scope, the platform inset
    // alone counts.
    return std::max(scope ? scope->value().inset : 0.0, platformBottomInset(widget));
}

} // namespace ostrel
