#pragma once

// The one place that gives the running app its look: the Fusion style, a palette and a
// style sheet made from a theme record, and the default font at the reading text scale.
// Applying again (light to dark, another text scale) restyles open widgets in place.
//
// The theme is also handed down from the window (ThemeScope) for widgets that paint
// themselves: they read themeOf(this) and follow ThemeScope::depend(this, ...). So is the
// text scale (TextScaleScope, textScaleOf(this)).

#include "app/theme/app_theme.h"
#include "app/theme/text_scale_scope.h"
#include "app/ui/scope.h"

#include <QPalette>
#include <QString>

class QWidget;

namespace ostrel {

using ThemeScope = Scope<ThemeData>;

// The theme in force at the widget; the light theme where none is handed down.
const ThemeData &themeOf(const QWidget *widget);

class ThemeApplier {
public:
    // Styles the whole application with `theme`, every theme font at `textScale` times its
    // size, and hands the theme and the text scale down from `window` (may be null).
    static void apply(QWidget *window, const ThemeData &theme, double textScale = 1.0);

    static QPalette palette(const ThemeData &theme);
    static QString styleSheet(const ThemeData &theme, double textScale = 1.0);
};

} // namespace ostrel
