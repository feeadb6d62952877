#pragma once

// How far an on-screen keyboard covers the bottom of the widget's window, in logical pixels.
// The desktop builds have no such keyboard, so this answers 0; a build for a platform with
// one replaces this function.

class QWidget;

namespace ostrel {

double platformBottomInset(const QWidget *widget);

} // namespace ostrel
