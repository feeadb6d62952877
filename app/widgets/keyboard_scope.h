#pragma once

// Tells the parts of a screen whether an on-screen keyboard covers them. The screen that owns
// the text fields (the home screen, the reader) provides it around its content; dependants
// hear of it when either value changes.
//
//   KeyboardScope::provide(this, {true, 280});
//   KeyboardScope::depend(pane, [pane](const KeyboardState &) { pane->relayout(); });

#include "app/widget_tree/scope.h"

class QWidget;

namespace ostrel {

struct KeyboardState {
    bool visible = false; // a keyboard is up
    double inset = 0;     // how far it covers the bottom, in logical pixels
    bool operator==(const KeyboardState &) const = default;
};

using KeyboardScope = Scope<KeyboardState>;

// True when the nearest scope says so or the platform reports a bottom inset.
bool keyboardUp(const QWidget *widget);
// The larger of the nearest scope's inset (0 without one) and the platform's bottom inset.
double keyboardInset(const QWidget *widget);

} // namespace ostrel
