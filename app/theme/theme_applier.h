#pragma once

// The one place that gives the running app its look: the Fusion style, a palette made from
// a theme record, the kit's style sheet (kit_style_sheet.h), and the default font at the
// reading text scale. Applying again restyles open widgets in place and touches only what
// changed: another text scale is a font change alone; another theme is a palette change
// and a restyle of the kit's own widgets, never of every widget. Every widget has its new
// font when apply returns; those out of sight lay their text out again after the frame
// (deferred_font_changes.h).
//
// Fonts that widgets set themselves survive both (unlike Qt's default under a style sheet,
// where a change of the application's sheet undoes them and application fonts stop
// reaching widgets), so widgets that size their own text may use setFont, following
// TextScaleScope.
//
// The theme is also handed down from the window (ThemeScope) for widgets that paint
// themselves: they read themeOf(this) and follow ThemeScope::depend(this, ...). So is the
// text scale (TextScaleScope, textScaleOf(this)).

#include "app/theme/app_theme.h"
#include "app/theme/text_scale_scope.h"
#include "app/widget_tree/scope.h"

#include <QPalette>
#include <QString>

class QWidget;

namespace ostrel {

using ThemeScope = Scope<ThemeData>;

// The theme in force at the widget; the light theme where none is handed down.
const ThemeData &themeOf(const QWidget *widget);

class ThemeApplier {
public:
    // Styles the whole application with `theme`, the default font at `textScale` times its
    // size, and hands the theme and the text scale down from `window`, which the theme's
    // style rules then cover. Without a window they cover every open top-level widget.
    static void apply(QWidget *window, const ThemeData &theme, double textScale = 1.0);

    static QPalette palette(const ThemeData &theme);
    // The application's style sheet while `theme` is applied: the kit's rules for it and
    // for the stock theme of the other brightness, so that a switch between them leaves
    // the sheet as it is.
    static QString styleSheet(const ThemeData &theme);
};

} // namespace ostrel
