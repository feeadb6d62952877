#pragma once

// The text scale in force below a widget: ThemeApplier hands it down from the window together
// with the theme, so widgets that size text themselves (rather than through the application
// font or the style sheet) scale it the same way.

#include "app/widget_tree/scope.h"

class QWidget;

namespace ostrel {

// Its own type, so that it is never mixed up with another scope of a plain number.
struct TextScale {
    double factor = 1.0;
    bool operator==(const TextScale &) const = default;
};

using TextScaleScope = Scope<TextScale>;

// The factor handed down to the widget; 1 where none is.
double textScaleOf(const QWidget *widget);

// Whether text at the widget is enlarged so far that tab labels need a scrollable tab bar.
bool largeTabText(const QWidget *widget);

} // namespace ostrel
