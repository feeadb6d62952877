#pragma once

// The app's light and dark themes as plain records, the navigation bar's theme and the
// highlight colours. Colours are 32-bit ARGB values in qint64; argbColor() makes a QColor.
// ThemeApplier (theme_applier.h) turns a theme into the look of the running app.

#include "app/theme/text_style.h"
#include "app/widget_tree/brightness.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace ostrel {

struct ColorSchemeData {
    qint64 primary = 0;
    qint64 onPrimary = 0;
    qint64 primaryContainer = 0;
    qint64 onPrimaryContainer = 0;
    qint64 secondary = 0;
    qint64 onSecondary = 0;
    qint64 secondaryContainer = 0;
    qint64 onSecondaryContainer = 0;
    qint64 tertiary = 0;
    qint64 error = 0;
    qint64 onError = 0;
    qint64 surface = 0;
    qint64 onSurface = 0;
    qint64 onSurfaceVariant = 0; // muted text: hints, secondary lines, panel labels
    // The faintest text (dates, captions, fine print): still 4.5 : 1 against the page, cards,
    // fields and dialogs, as text must be to be read.
    qint64 faintText = 0;
    qint64 surfaceContainerHighest = 0;
    qint64 outline = 0;
    qint64 background = 0;
    qint64 onBackground = 0;

    bool operator==(const ColorSchemeData &) const = default;
};

struct TopBarTheme {
    qint64 background = 0;
    qint64 foreground = 0;
    double elevation = 0;
    double scrolledUnderElevation = 1; // while content scrolls under the bar
    qint64 scrolledUnderTint = 0;
    bool centerTitle = true;
    TextStyle titleStyle;

    bool operator==(const TopBarTheme &) const = default;
};

struct CardTheme {
    qint64 color = 0;
    double elevation = 0;
    qint64 borderColor = 0;
    double borderWidth = 1;
    double radius = 12;

    bool operator==(const CardTheme &) const = default;
};

struct DividerTheme {
    qint64 color = 0;
    double thickness = 1;

    bool operator==(const DividerTheme &) const = default;
};

// The narrow layout's tab bar.
struct BottomBarTheme {
    qint64 background = 0;
    double elevation = 8;
    qint64 selected = 0;
    qint64 unselected = 0;
    bool fixedItemWidths = true;

    bool operator==(const BottomBarTheme &) const = default;
};

// The wide layout's navigation rail.
struct NavigationRailTheme {
    qint64 background = 0;
    qint64 indicator = 0;
    TextStyle selectedLabel;
    TextStyle unselectedLabel;
    double iconSize = 26;
    qint64 selectedIcon = 0;
    qint64 unselectedIcon = 0;

    bool operator==(const NavigationRailTheme &) const = default;
};

struct NavigationBarTheme {
    double height = 68;
    double elevation = 3;
    bool surfaceTint = false;
    qint64 background = 0;
    qint64 indicator = 0;
    TextStyle selectedLabel;
    TextStyle unselectedLabel;
    bool labelEllipsis = true; // too long labels are cut with an ellipsis
    double iconSize = 26;
    qint64 selectedIcon = 0;
    qint64 unselectedIcon = 0;

    bool operator==(const NavigationBarTheme &) const = default;
};

struct InputTheme {
    bool filled = true;
    qint64 fillColor = 0;
    // No border at rest is drawn only when the field is disabled; an enabled field shows
    // the enabled border, a focused one the focused border.
    double enabledBorderWidth = 1;
    qint64 enabledBorderColor = 0;
    double focusedBorderWidth = 2;
    qint64 focusedBorderColor = 0;
    double radius = 4;

    bool operator==(const InputTheme &) const = default;
};

struct FilledButtonTheme {
    qint64 background = 0;
    qint64 foreground = 0;
    double elevation = 0;
    double radius = 12;

    bool operator==(const FilledButtonTheme &) const = default;
};

struct TextButtonTheme {
    qint64 foreground = 0;

    bool operator==(const TextButtonTheme &) const = default;
};

struct OutlinedButtonTheme {
    qint64 foreground = 0;
    qint64 borderColor = 0;
    double borderWidth = 1;
    double radius = 12;

    bool operator==(const OutlinedButtonTheme &) const = default;
};

struct FabTheme {
    qint64 background = 0;
    qint64 foreground = 0;

    bool operator==(const FabTheme &) const = default;
};

struct SnackBarTheme {
    bool floating = true;
    qint64 background = 0;
    qint64 foreground = 0;
    double radius = 8;

    bool operator==(const SnackBarTheme &) const = default;
};

struct SliderTheme {
    qint64 activeTrack = 0;
    qint64 inactiveTrack = 0;
    qint64 thumb = 0;
    qint64 overlay = 0;

    bool operator==(const SliderTheme &) const = default;
};

// Sheets, dialogs, their barrier and chips: the look of the shared widget kit.
struct ModalTheme {
    qint64 sheetBackground = 0;
    double sheetRadius = 28;
    qint64 dragHandle = 0;
    qint64 dialogBackground = 0;
    double dialogRadius = 28;
    qint64 barrier = 0x8A000000;
    // A 1-pixel outline around sheets and dialogs, where their surface alone would not stand
    // out from the dimmed page; 0 for none.
    qint64 edge = 0;

    bool operator==(const ModalTheme &) const = default;
};

struct ChipTheme {
    qint64 foreground = 0;
    qint64 border = 0;
    qint64 selectedBackground = 0;
    qint64 selectedForeground = 0;
    double radius = 8;

    bool operator==(const ChipTheme &) const = default;
};

struct TextThemeData {
    TextStyle displayLarge;
    TextStyle displayMedium;
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
    TextStyle labelLarge;

    bool operator==(const TextThemeData &) const = default;
};

struct ThemeData {
    Brightness brightness = Brightness::light;
    ColorSchemeData colors;
    qint64 pageBackground = 0;
    TopBarTheme topBar;
    CardTheme card;
    DividerTheme divider;
    BottomBarTheme bottomBar;
    NavigationRailTheme navigationRail;
    NavigationBarTheme navigationBar;
    InputTheme input;
    FilledButtonTheme filledButton;
    TextButtonTheme textButton;
    OutlinedButtonTheme outlinedButton;
    FabTheme fab;
    SnackBarTheme snackBar;
    SliderTheme slider;
    ModalTheme modal;
    ChipTheme chip;
    TextThemeData text;

    bool operator==(const ThemeData &) const = default;
};

// Every text style the theme names.
QList<TextStyle> textStylesOf(const ThemeData &theme);

class AppTheme {
public:
    // Navy primary on warm paper.
    static ThemeData lightTheme();
    // Light blue on dark navy. Where the dark look is not given, it mirrors the light
    // theme's shapes and sizes with the dark colour roles.
    static ThemeData darkTheme();

    // Height 68, elevation 3, no surface tint; labels 11.5 with letter spacing -0.1 and
    // line height 1.1, selected at weight 600, unselected at 500; icons 26.
    static NavigationBarTheme navigationBar(qint64 background, qint64 indicator, qint64 selected,
                                            qint64 unselected);

    // The fill behind a highlighted verse, by highlight colour name ("yellow", "green",
    // "blue", "pink", "orange"), as ARGB. Any other name gives the yellow of that brightness.
    static qint64 getHighlightColor(const QString &name, Brightness brightness = Brightness::light);
};

} // namespace ostrel
