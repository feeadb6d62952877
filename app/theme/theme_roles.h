#pragma once

// Roles that the kit's style sheet (kit_style_sheet.h) knows. A widget takes a role with
// setThemeRole and then looks as the theme says, following every theme change in place.
// Titles and text-style roles take their font and colour from the theme's text styles at
// the text scale in force, following both in place; everything else keeps the application
// font, which carries the text scale.

#include <QString>

#include <functional>
#include <limits>

class QWidget;

namespace ostrel {

struct TextStyle;
struct ThemeData;

// The widget properties that hold a role and a text style.
inline constexpr char kThemeRoleProperty[] = "ostrelRole";
inline constexpr char kTextStyleProperty[] = "textStyle";

namespace ThemeRole {
inline constexpr char card[] = "card";                 // white card, 1 px border, radius 12
inline constexpr char hDivider[] = "hDivider";         // horizontal divider line
inline constexpr char vDivider[] = "vDivider";         // vertical divider line
inline constexpr char topBar[] = "topBar";             // app bar background
inline constexpr char topBarTitle[] = "topBarTitle";   // its title label: the theme's title style, centred
inline constexpr char bottomBar[] = "bottomBar";       // narrow layout's tab bar background
inline constexpr char navigationBar[] = "navigationBar";
inline constexpr char navigationRail[] = "navigationRail";
inline constexpr char filledButton[] = "filledButton"; // QPushButton; a plain one is a text button
inline constexpr char outlinedButton[] = "outlinedButton";
inline constexpr char errorButton[] = "errorButton";   // a filled QPushButton in the error colours: destructive answers
inline constexpr char errorTextButton[] = "errorTextButton"; // a text QPushButton in the error colour
inline constexpr char fab[] = "fab";
inline constexpr char chip[] = "chip";
inline constexpr char input[] = "input";               // a QTextEdit or QPlainTextEdit that is a form field
inline constexpr char snackBar[] = "snackBar";
inline constexpr char snackBarText[] = "snackBarText";
inline constexpr char modalBarrier[] = "modalBarrier";
inline constexpr char sheet[] = "sheet";
inline constexpr char dragHandle[] = "dragHandle";
inline constexpr char dialog[] = "dialog";
inline constexpr char sideMenu[] = "sideMenu";         // the side menu's panel: the modal surface, end corners rounded
inline constexpr char dialogTitle[] = "dialogTitle";   // headline medium
inline constexpr char dialogBody[] = "dialogBody";
} // namespace ThemeRole

// The text theme's styles by name, for labels: "displayLarge", "displayMedium",
// "headlineLarge", "headlineMedium", "titleLarge", "titleMedium", "bodyLarge", "bodyMedium",
// "bodySmall", "labelLarge".
namespace TextStyleRole {
inline constexpr char displayLarge[] = "displayLarge";
inline constexpr char displayMedium[] = "displayMedium";
inline constexpr char headlineLarge[] = "headlineLarge";
inline constexpr char headlineMedium[] = "headlineMedium";
inline constexpr char titleLarge[] = "titleLarge";
inline constexpr char titleMedium[] = "titleMedium";
inline constexpr char bodyLarge[] = "bodyLarge";
inline constexpr char bodyMedium[] = "bodyMedium";
inline constexpr char bodySmall[] = "bodySmall";
inline constexpr char labelLarge[] = "labelLarge";
} // namespace TextStyleRole

// Gives the widget a role (property "ostrelRole") and lets the style sheet paint its background.
void setThemeRole(QWidget *widget, const char *role);
// Gives the widget one of the text theme's styles (property "textStyle"): its font at the
// text scale in force and its colour as the widget's text colour, both kept up to date.
// A later setFont or setPalette of the widget's own is overwritten on the next change.
void setTextStyleRole(QWidget *widget, const char *style);

using PickTextStyle = std::function<TextStyle(const ThemeData &theme)>;
inline constexpr double kAnyTextScale = std::numeric_limits<double>::infinity();

// Keeps the widget's font and text colour on the style `pick` chooses from the theme in force,
// at the text scale in force held under `maxScale` (1: not scaled), following both in place.
// For widgets whose style is none of the text theme's own, or that scale only so far.
void followTextStyle(QWidget *widget, PickTextStyle pick, double maxScale = kAnyTextScale);

// Gives the widget the style's font at `scale` times its size and the style's colour as its
// text colour, changing only what differs. For widgets that follow a style of their own.
void setWidgetTextStyle(QWidget *widget, const TextStyle &style, double scale);

} // namespace ostrel
