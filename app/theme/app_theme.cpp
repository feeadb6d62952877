/*
 * Builds the light and dark ThemeData records. Each sets its colour roles, then deriveFromColors
 * fills the components that follow from those roles in the same way for both, and afterwards each
 * theme sets its own cards, bars, rail, slider and snack bar. The order matters: deriveFromColors
 * overwrites the page, top bar, input, button, modal, chip and text values it sets, so the dark
 * theme's modal changes come after it. The file also holds the highlight colour table and the list
 * of text styles a theme names.
 */
#include "app/theme/app_theme.h"

namespace ostrel {

namespace {

constexpr qint64 kWhite = 0xFFFFFFFF;
constexpr qint64 kBlack = 0xFF000000;

// Both themes share one type scale; only the colours differ.
TextThemeData textTheme(qint64 body, qint64 muted)
{
    TextThemeData t;
    t.displayLarge = makeTextStyle(32, 300, body);
    t.displayMedium = makeTextStyle(28, 300, body);
    t.headlineLarge = makeTextStyle(24, 500, body);
    t.headlineMedium = makeTextStyle(20, 500, body);
    t.titleLarge = makeTextStyle(18, 500, body);
    t.titleMedium = makeTextStyle(16, 500, body);
    // Only the two body styles pass a line height; the others keep makeTextStyle's default.
    t.bodyLarge = makeTextStyle(16, 400, body, 1.6);
    t.bodyMedium = makeTextStyle(14, 400, body, 1.5);
    // bodySmall alone takes the muted colour.
    t.bodySmall = makeTextStyle(12, 400, muted);
    t.labelLarge = makeTextStyle(14, 500, body);
    return t;
}

NavigationRailTheme rail(qint64 background, qint64 indicator, qint64 selected, qint64 unselected)
{
    NavigationRailTheme r;
    r.background = background;
    r.indicator = indicator;
    r.selectedLabel = makeTextStyle(12, 600, selected);
    r.unselectedLabel = makeTextStyle(12, 400, unselected);
    r.iconSize = 26;
    r.selectedIcon = selected;
    r.unselectedIcon = unselected;
    return r;
}

// The components that follow from the colour roles the same way in both themes.
void deriveFromColors(ThemeData &t)
{
    // A reference into t.colors, so every colour role must be set before this call or the
    // components pick up zeros.
    const ColorSchemeData &c = t.colors;
    t.pageBackground = c.surface;

    t.topBar.background = c.surface;
    t.topBar.foreground = c.onSurface;
    t.topBar.elevation = 0;
    t.topBar.scrolledUnderElevation = 1;
    t.topBar.scrolledUnderTint = c.surfaceContainerHighest;
    t.topBar.centerTitle = true;
    t.topBar.titleStyle = makeTextStyle(18, 500, c.onSurface);

    t.input.filled = true;
    t.input.fillColor = c.surfaceContainerHighest;
    t.input.enabledBorderWidth = 1;
    t.input.enabledBorderColor = c.outline;
    t.input.focusedBorderWidth = 2;
    t.input.focusedBorderColor = c.primary;

    t.filledButton = {c.primary, c.onPrimary, 0, 12};
    t.textButton = {c.primary};
    t.outlinedButton = {c.primary, c.primary, 1, 12};

    t.modal.sheetBackground = c.surface;
    t.modal.sheetRadius = 28;
    // Keeps the RGB of onSurfaceVariant and puts in alpha 0x66 (102 of 255): the light 0xFF4A5568
    // becomes 0x664A5568.
    t.modal.dragHandle = (c.onSurfaceVariant & 0x00FFFFFF) | 0x66000000; // 40 %
    t.modal.dialogBackground = c.surface;
    t.modal.dialogRadius = 28;
    t.modal.barrier = 0x8A000000;

    t.chip.foreground = c.onSurfaceVariant;
    t.chip.border = c.outline;
    t.chip.selectedBackground = c.secondaryContainer;
    t.chip.selectedForeground = c.onSecondaryContainer;
    t.chip.radius = 8;

    // Regular text takes onSurface; only bodySmall takes onSurfaceVariant.
    t.text = textTheme(c.onSurface, c.onSurfaceVariant);
}

} // namespace

ThemeData AppTheme::lightTheme()
{
    ThemeData t;
    t.brightness = Brightness::light;
    ColorSchemeData &c = t.colors;
    c.primary = 0xFF062E62;
    c.onPrimary = kWhite;
    c.primaryContainer = 0xFFDDEFFD;
    c.onPrimaryContainer = 0xFF062E62;
    c.secondary = 0xFF1F6FB2;
    c.onSecondary = kBlack;
    c.secondaryContainer = 0xFFDDEFFD;
    c.onSecondaryContainer = 0xFF062E62;
    c.tertiary = 0xFF8ACEFF;
    c.error = 0xFFB00020;
    c.onError = kWhite;
    c.surface = 0xFFFDF8F0;
    c.onSurface = 0xFF16213A;
    c.onSurfaceVariant = 0xFF4A5568;
    c.faintText = 0xFF626C7C;
    c.surfaceContainerHighest = 0xFFF7F1E3;
    c.outline = 0xFFE6DDCB;
    c.background = kWhite;
    c.onBackground = kBlack;
    // Runs after the last colour role is set, since it reads them all.
    deriveFromColors(t);

    // These colours are literals rather than reads of the colour roles, so changing a role does
    // not change them.
    t.card = {kWhite, 0, 0xFFE6DDCB, 1, 12};
    t.divider = {0xFFE6DDCB, 1};
    t.bottomBar = {0xFFFDF8F0, 8, 0xFF062E62, 0xFF7D8797, true};
    t.navigationRail = rail(kWhite, 0xFFEAF5FF, 0xFF062E62, 0xFF7D8797);
    t.navigationBar = navigationBar(kWhite, 0xFFEAF5FF, 0xFF062E62, 0xFF7D8797);
    t.fab = {0xFF062E62, kWhite};
    t.snackBar = {true, 0xFF16213A, kWhite, 8};
    // The overlay is the primary colour at alpha 0x20 (32 of 255).
    t.slider = {0xFF062E62, 0xFFE9E0CC, 0xFF062E62, 0x20062E62};
    return t;
}

ThemeData AppTheme::darkTheme()
{
    ThemeData t;
    t.brightness = Brightness::dark;
    ColorSchemeData &c = t.colors;
    c.primary = 0xFF9FD6FB;
    c.onPrimary = 0xFF062E62;
    c.primaryContainer = 0xFF16345F;
    c.onPrimaryContainer = 0xFF9FD6FB;
    c.secondary = 0xFF8ACEFF;
    c.onSecondary = kBlack;
    c.secondaryContainer = 0xFF16345F;
    c.onSecondaryContainer = 0xFF9FD6FB;
    c.tertiary = 0xFF8ACEFF;
    c.error = 0xFFCF6679;
    c.onError = kBlack;
    c.surface = 0xFF0E1626;
    c.onSurface = 0xFFEAF0F7;
    c.onSurfaceVariant = 0xFF9AA6B8;
    c.faintText = 0xFF8C97A8;
    c.surfaceContainerHighest = 0xFF1A2436;
    c.outline = 0xFF33415A;
    c.background = 0xFF121212;
    c.onBackground = kWhite;
    deriveFromColors(t);

    t.card = {0xFF1A2436, 0, 0xFF33415A, 1, 12};
    // The dark divider uses its own shade, not the outline role as the light one does.
    t.divider = {0xFF26324A, 1};
    t.bottomBar = {0xFF0E1626, 8, 0xFF9FD6FB, 0xFF9AA6B8, true};
    t.navigationRail = rail(0xFF131D30, 0xFF16345F, 0xFF9FD6FB, 0xFF9AA6B8);
    t.navigationBar = navigationBar(0xFF131D30, 0xFF16345F, 0xFF9FD6FB, 0xFF9AA6B8);
    t.fab = {0xFF16345F, 0xFF9FD6FB};
    // Dialogs stand off the dark page a little; sheets keep the surface colour. Under the
    // barrier neither stands out enough (1.27:1 and 1.1:1), so both get an outline that does
    // (3:1 against the dimmed page).
    t.modal.dialogBackground = 0xFF1A2436;
    t.modal.edge = 0xFF545E6F;
    // The snack bar inverts the surface, as on the light theme.
    t.snackBar = {true, 0xFFEAF0F7, 0xFF0E1626, 8};
    t.slider = {0xFF9FD6FB, 0xFF33415A, 0xFF9FD6FB, 0x209FD6FB};
    return t;
}

NavigationBarTheme AppTheme::navigationBar(qint64 background, qint64 indicator, qint64 selected,
                                           qint64 unselected)
{
    NavigationBarTheme n;
    n.height = 68;
    n.elevation = 3;
    n.surfaceTint = false;
    n.background = background;
    n.indicator = indicator;
    // The unselected label is the base; the selected one is copied from it with weight 600 and the
    // selected colour, so both share size 11.5, line height 1.1 and letter spacing -0.1.
    TextStyle label = makeTextStyle(11.5, 500, unselected, 1.1);
    label.letterSpacing = -0.1;
    n.unselectedLabel = label;
    n.selectedLabel = label.copyWith({}, 600, selected);
    n.labelEllipsis = true;
    n.iconSize = 26;
    n.selectedIcon = selected;
    n.unselectedIcon = unselected;
    return n;
}

qint64 AppTheme::getHighlightColor(const QString &name, Brightness brightness)
{
    struct Entry {
        const char16_t *name;
        qint64 light;
        qint64 dark;
    };
    static constexpr Entry kColors[] = {
        {u"yellow", 0xFFFFF9C4, 0xFF644A00}, {u"green", 0xFFC8E6C9, 0xFF125A28},
        {u"blue", 0xFFBBDEFB, 0xFF0D47A1},   {u"pink", 0xFFF8BBD9, 0xFF880E4F},
        {u"orange", 0xFFFFE0B2, 0xFF6D3B00},
    };
    // Starts at the first entry, so any name not in the table falls back to yellow.
    const Entry *found = &kColors[0];
    for (const Entry &e : kColors) {
        // The match is exact and case-sensitive: "Yellow" is not found and also gives yellow.
        if (name == QStringView(e.name)) {
            found = &e;
            break;
        }
    }
    return brightness == Brightness::dark ? found->dark : found->light;
}

QList<TextStyle> textStylesOf(const ThemeData &theme)
{
    const TextThemeData &t = theme.text;
    // A fixed order of 15 styles: the top bar title, the rail's two labels, the navigation bar's
    // two labels, then the ten type-scale styles.
    return {theme.topBar.titleStyle,
            theme.navigationRail.selectedLabel,
            theme.navigationRail.unselectedLabel,
            theme.navigationBar.selectedLabel,
            theme.navigationBar.unselectedLabel,
            t.displayLarge,
            t.displayMedium,
            t.headlineLarge,
            t.headlineMedium,
            t.titleLarge,
            t.titleMedium,
            t.bodyLarge,
            t.bodyMedium,
            t.bodySmall,
            t.labelLarge};
}

} // namespace ostrel
