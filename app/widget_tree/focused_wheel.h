#pragma once

// Controls that change a value on the mouse wheel (drop-downs, spin boxes, sliders) take the
// wheel only while they hold the keyboard focus. Without it the wheel goes on to what holds
// them, as Qt hands on a wheel a widget leaves: a page scrolled with the wheel passes over a
// control without changing the setting under the pointer. A click or Tab still gives the
// control the focus, and then the wheel is its own.

class QWidget;

namespace ostrel {

void takeWheelOnlyWhenFocused(QWidget *control);

} // namespace ostrel
