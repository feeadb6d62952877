#pragma once

// The style sheet of the kit's own look: exact classes (QPushButton as a text button,
// QToolButton, QLineEdit, QSlider, QMenu) and widgets with a role (theme_roles.h). Subclasses
// are left alone, so a text browser or a note editor is never painted as an input box; text
// views take their colours from the palette and their formats from text_format_bridge.h.
//
// The sheet carries colours and shapes, never font sizes: the text scale is the application
// font. Each theme's rules hold under a window marked with its brightness (property
// "ostrelTheme"), so the app's sheet holds both themes and never changes on a theme switch;
// ThemeApplier marks the window and restyles only the widgets the rules can match.

#include "app/theme/app_theme.h"

#include <QString>

class QWidget;

namespace ostrel {

// The property on a window that picks the rules: "light" or "dark".
inline constexpr char kThemeMarker[] = "ostrelTheme";
QString themeMarker(Brightness brightness);

// The kit's rules for one theme, each under the theme's window marker.
QString kitStyleSheet(const ThemeData &theme);

// Whether some rule of the sheet can match the widget: the widgets a theme switch restyles.
bool isKitStyled(const QWidget *widget);

} // namespace ostrel
