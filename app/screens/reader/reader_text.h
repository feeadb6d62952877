#pragma once

// Text in the reader's bars and panels, from the theme: a widget's font and text colour kept
// to a style picked from the theme in force, at the user's text scale held under a cap (the
// app bar and chapter bar do not scale at all, the action bar up to 1.3, the translation
// panel up to 1.2). Follows theme and text-scale changes in place.

#include "app/theme/app_theme.h"

#include <functional>

class QWidget;

namespace ostrel {

using PickTextStyle = std::function<TextStyle(const ThemeData &theme)>;

void followReaderText(QWidget *widget, PickTextStyle pick, double maxScale);

// The text scale in force at the widget, held under the cap.
double cappedTextScale(const QWidget *widget, double maxScale);

} // namespace ostrel
