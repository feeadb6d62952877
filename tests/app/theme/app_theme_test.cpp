/*
 * Checks AppTheme's fixed colour tables and its built light and dark themes. It also checks its
 * navigation bar builder, the text styles scaled from a base size, and how a TextStyle turns into
 * a QFont and a line height. Colours are compared as ARGB integers of the form 0xAARRGGBB, and
 * argbColor turns them into QColor for the contrast checks. Each test builds its own themes and
 * styles, so no state passes between tests.
 */
#include "app/theme/app_text_styles.h"
#include "app/theme/app_theme.h"
#include "app/theme/focus_ring.h"

#include <QFontInfo>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(AppTheme, HighlightColorsByNameAndBrightness)
{
    struct Case {
        const char *name;
        qint64 light;
        qint64 dark;
    };
    // Each row gives a light tint and a dark shade. Name matching is exact, with no case folding
    // or trimming.
    const Case cases[] = {
        {"yellow", 0xFFFFF9C4, 0xFF644A00}, {"green", 0xFFC8E6C9, 0xFF125A28}, {"blue", 0xFFBBDEFB, 0xFF0D47A1},
        {"pink", 0xFFF8BBD9, 0xFF880E4F},   {"orange", 0xFFFFE0B2, 0xFF6D3B00},
        // Any other name, the empty text and other spellings give yellow.
        {"purple", 0xFFFFF9C4, 0xFF644A00}, {"", 0xFFFFF9C4, 0xFF644A00},      {"Blue", 0xFFFFF9C4, 0xFF644A00},
        {" green", 0xFFFFF9C4, 0xFF644A00},
    };
    for (const Case &c : cases) {
        // Labels any failure with the colour name being checked.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppTheme::getHighlightColor(QString::fromLatin1(c.name), Brightness::light), c.light);
        EXPECT_EQ(AppTheme::getHighlightColor(QString::fromLatin1(c.name), Brightness::dark), c.dark);
    }
}

// Leaving out the brightness gives the light column of the table above.
TEST(AppTheme, HighlightColorWithoutBrightnessIsTheLightOne)
{
    EXPECT_EQ(AppTheme::getHighlightColor("blue"), 0xFFBBDEFB);
    EXPECT_EQ(AppTheme::getHighlightColor("nothing"), 0xFFFFF9C4);
}

TEST(AppTheme, LightThemeIsNavyOnWarmPaper)
{
    // Spot checks: the page background equals the surface colour, cards are white with the outline
    // colour as their border, and titleLarge has no line height of its own.
    const ThemeData t = AppTheme::lightTheme();
    EXPECT_EQ(t.brightness, Brightness::light);
    EXPECT_EQ(t.colors.primary, 0xFF062E62);
    EXPECT_EQ(t.colors.surface, 0xFFFDF8F0);
    EXPECT_EQ(t.pageBackground, 0xFFFDF8F0);
    EXPECT_EQ(t.colors.onSurface, 0xFF16213A);
    EXPECT_EQ(t.colors.outline, 0xFFE6DDCB);
    EXPECT_EQ(t.colors.background, 0xFFFFFFFF);
    EXPECT_EQ(t.card.color, 0xFFFFFFFF);
    EXPECT_EQ(t.card.borderColor, 0xFFE6DDCB);
    EXPECT_EQ(t.card.radius, 12);
    EXPECT_EQ(t.topBar.titleStyle.size, 18);
    EXPECT_EQ(t.topBar.titleStyle.weight, 500);
    EXPECT_TRUE(t.topBar.centerTitle);
    EXPECT_EQ(t.bottomBar.unselected, 0xFF7D8797);
    EXPECT_EQ(t.navigationRail.background, 0xFFFFFFFF);
    EXPECT_EQ(t.navigationRail.selectedLabel.weight, 600);
    EXPECT_EQ(t.input.fillColor, 0xFFF7F1E3);
    EXPECT_EQ(t.input.focusedBorderWidth, 2);
    EXPECT_EQ(t.input.focusedBorderColor, 0xFF062E62);
    EXPECT_EQ(t.snackBar.background, 0xFF16213A);
    EXPECT_EQ(t.snackBar.radius, 8);
    EXPECT_EQ(t.slider.inactiveTrack, 0xFFE9E0CC);
    // The slider overlay is the primary navy 0x062E62 with alpha 0x20, which is 32 of 255.
    EXPECT_EQ(t.slider.overlay, 0x20062E62);
    EXPECT_EQ(t.text.bodySmall.color, 0xFF4A5568);
    EXPECT_EQ(t.text.bodyLarge.height, 1.6);
    EXPECT_EQ(t.text.displayLarge.weight, 300);
    EXPECT_FALSE(t.text.titleLarge.height.has_value());
}

TEST(AppTheme, DarkThemeIsLightBlueOnDarkNavy)
{
    const ThemeData t = AppTheme::darkTheme();
    EXPECT_EQ(t.brightness, Brightness::dark);
    EXPECT_EQ(t.colors.primary, 0xFF9FD6FB);
    EXPECT_EQ(t.colors.onPrimary, 0xFF062E62);
    EXPECT_EQ(t.colors.surface, 0xFF0E1626);
    EXPECT_EQ(t.colors.onSurface, 0xFFEAF0F7);
    EXPECT_EQ(t.colors.error, 0xFFCF6679);
    EXPECT_EQ(t.colors.background, 0xFF121212);
    EXPECT_EQ(t.divider.color, 0xFF26324A);
    EXPECT_EQ(t.topBar.background, 0xFF0E1626);
    EXPECT_EQ(t.navigationRail.indicator, 0xFF16345F);
    EXPECT_EQ(t.navigationRail.unselectedLabel.color, 0xFF9AA6B8);
    EXPECT_EQ(t.navigationBar.background, 0xFF131D30);
    EXPECT_EQ(t.text.bodyMedium.color, 0xFFEAF0F7);
    // ThemeData supports ==, and the two themes must differ under it.
    EXPECT_NE(AppTheme::lightTheme(), t);
}

TEST(AppTheme, SecondaryTextReadsOnEverySurfaceItStandsOn)
{
    // Three secondary text colours against five backgrounds make 15 pairs per theme. Each pair
    // needs at least 4.5 : 1, the WCAG AA level for normal text.
    for (const ThemeData &t : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        SCOPED_TRACE(t.brightness == Brightness::dark ? "dark" : "light");
        const std::pair<const char *, qint64> texts[] = {
            {"faint text", t.colors.faintText},
            {"muted text", t.colors.onSurfaceVariant},
            {"small body text", t.text.bodySmall.color},
        };
        const std::pair<const char *, qint64> surfaces[] = {
            {"page", t.pageBackground},       {"card", t.card.color},
            {"field", t.input.fillColor},     {"dialog", t.modal.dialogBackground},
            {"sheet", t.modal.sheetBackground},
        };
        for (const auto &[text, foreground] : texts) {
            for (const auto &[surface, background] : surfaces) {
                EXPECT_GE(contrastRatio(argbColor(foreground), argbColor(background)), 4.5)
                    << text << " on the " << surface;
            }
        }
    }
}

TEST(AppTheme, NavigationBarTheme)
{
    // Four distinct colours are passed in argument order: background, indicator, selected,
    // unselected. They show where each one lands: the third colours the selected label and icon,
    // and the fourth colours the unselected ones.
    const NavigationBarTheme n = AppTheme::navigationBar(0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004);
    EXPECT_EQ(n.height, 68);
    EXPECT_EQ(n.elevation, 3);
    EXPECT_FALSE(n.surfaceTint);
    EXPECT_EQ(n.background, 0xFF000001);
    EXPECT_EQ(n.indicator, 0xFF000002);
    EXPECT_EQ(n.selectedLabel.size, 11.5);
    EXPECT_EQ(n.selectedLabel.weight, 600);
    EXPECT_EQ(n.selectedLabel.color, 0xFF000003);
    EXPECT_EQ(n.unselectedLabel.weight, 500);
    EXPECT_EQ(n.unselectedLabel.color, 0xFF000004);
    EXPECT_EQ(n.unselectedLabel.letterSpacing, -0.1);
    EXPECT_EQ(n.unselectedLabel.height, 1.1);
    EXPECT_TRUE(n.labelEllipsis);
    EXPECT_EQ(n.iconSize, 26);
    EXPECT_EQ(n.selectedIcon, 0xFF000003);
    EXPECT_EQ(n.unselectedIcon, 0xFF000004);
    // The light theme's bar is this builder's output for white, pale blue, the primary navy and
    // the unselected grey.
    EXPECT_EQ(AppTheme::lightTheme().navigationBar,
              AppTheme::navigationBar(0xFFFFFFFF, 0xFFEAF5FF, 0xFF062E62, 0xFF7D8797));
}

TEST(AppTextStyles, StylesAtTheDefaultSize)
{
    const TextStyle verse = AppTextStyles::verseText(18);
    EXPECT_EQ(verse.family, "Roboto");
    EXPECT_DOUBLE_EQ(verse.size, 18);
    EXPECT_EQ(verse.weight, 400);
    EXPECT_EQ(verse.color, 0xFF16213A);
    EXPECT_EQ(verse.height, 1.8);
    EXPECT_EQ(verse.letterSpacing, 0.2);

    // Verse numbers are 0.7 of the base size, so 18 × 0.7 = 12.6. Section headings below are 1.1
    // of it, so 18 × 1.1 = 19.8.
    const TextStyle number = AppTextStyles::verseNumber(18);
    EXPECT_DOUBLE_EQ(number.size, 12.6);
    EXPECT_EQ(number.weight, 600);
    EXPECT_EQ(number.color, 0xFF2F6CA8);
    EXPECT_EQ(number.height, 1.8);
    EXPECT_FALSE(number.letterSpacing.has_value());

    const TextStyle heading = AppTextStyles::sectionHeading(18);
    EXPECT_DOUBLE_EQ(heading.size, 19.8);
    EXPECT_EQ(heading.weight, 600);
    EXPECT_EQ(heading.height, 2.0);
    EXPECT_EQ(heading.color, 0xFF16213A);
}

TEST(AppTextStyles, StylesFollowTheBaseSize)
{
    // The same ratios hold at other bases: 28 × 0.7 = 19.6 and 14 × 1.1 = 15.4.
    EXPECT_DOUBLE_EQ(AppTextStyles::verseText(28).size, 28);
    EXPECT_DOUBLE_EQ(AppTextStyles::verseNumber(28).size, 19.6);
    EXPECT_DOUBLE_EQ(AppTextStyles::sectionHeading(14).size, 15.4);
}

TEST(TextStyle, FontKeepsFractionalSizesAndLineHeightIsFixed)
{
    const TextStyle number = AppTextStyles::verseNumber(18);
    const QFont font = number.font();
    // Pixel sizes become points at 72/96, so 12.6 px gives 9.45 pt. A factor of 1.5 is applied
    // first: 18.9 px gives 14.175 pt.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.6 * 72 / 96);
    // Weight 600 maps to QFont::DemiBold.
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    EXPECT_EQ(font.family(), "Roboto");
    EXPECT_DOUBLE_EQ(number.font(1.5).pointSizeF(), 12.6 * 1.5 * 72 / 96);
    // The line height is the size times the style's height, times any factor: 12.6 × 1.8 = 22.68,
    // and with a factor of 2 it is 45.36.
    EXPECT_DOUBLE_EQ(number.lineHeight(), 12.6 * 1.8);
    EXPECT_DOUBLE_EQ(number.lineHeight(2), 12.6 * 2 * 1.8);

    const QFont verse = AppTextStyles::verseText(18).font();
    // Letter spacing is set in absolute pixels, not as a percentage.
    EXPECT_EQ(verse.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_NEAR(verse.letterSpacing(), 0.2, 1.0 / 64); // QFont keeps 1/64 px
    // Without a factor the line is the font's own.
    EXPECT_GT(makeTextStyle(14, 400, 0xFF000000).lineHeight(), 14);
}
