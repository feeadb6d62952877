/*
 * Builds one column's text styles from the base size s and the theme. Verse text and the section
 * heading come from the app's styles recoloured; the other styles are scaled from s or derived
 * from verse text. Markers and speaker labels switch to scheme colours on a dark theme. heading()
 * then picks one of the three heading styles by the paragraph marker.
 */
#include "app/widgets/chapter_text/chapter_text_styles.h"

#include "app/theme/app_text_styles.h"

namespace ostrel {

namespace {

// These fixed colours are used only on the light theme.
constexpr qint64 kMarkerBlue = 0xFF1F6FB2;
constexpr qint64 kSpeakerGrey = 0xFF4A5568;

// Takes the style by value and returns the changed copy, so the style passed in stays as it was.
TextStyle italic(TextStyle style, int weight, qint64 color)
{
    style.italic = true;
    style.weight = weight;
    style.color = color;
    return style;
}

} // namespace

const TextStyle &ChapterTextStyles::heading(const QString &type) const
{
    if (type == QLatin1String("r") || type == QLatin1String("mr"))
        return referenceHeading;
    if (type == QLatin1String("sp"))
        return speakerHeading;
    // Any other marker, the empty one included, falls to the section heading.
    return sectionHeading;
}

ChapterTextStyles chapterTextStyles(double s, bool wide, const ThemeData &theme)
{
    const ColorSchemeData &c = theme.colors;
    const bool light = theme.brightness == Brightness::light;
    const qint64 markerColor = light ? kMarkerBlue : c.secondary;
    const qint64 speakerColor = light ? kSpeakerGrey : c.onSurfaceVariant;

    ChapterTextStyles styles;
    styles.verseText = AppTextStyles::verseText(s).copyWith({}, {}, c.onSurface);
    // At s = 16 the number is 0.72 × 16 = 11.52 before the app's text scale, with weight 800 when
    // wide.
    styles.verseNumber = AppTextStyles::verseNumber(s).copyWith(0.72 * s, wide ? 800 : 700, c.primary);
    styles.speaker = italic(styles.verseText, 600, speakerColor);
    styles.footnoteMarker = makeTextStyle(0.7 * s, 600, markerColor);
    // The reference heading is made at 0.85 s with line height 1.5; italic then sets the same
    // weight and colour again.
    styles.referenceHeading = italic(makeTextStyle(0.85 * s, 400, c.onSurfaceVariant, 1.5), 400, c.onSurfaceVariant);
    styles.speakerHeading = italic(styles.verseText, 600, c.onSurfaceVariant);
    styles.sectionHeading = AppTextStyles::sectionHeading(s).copyWith({}, {}, c.onSurface);
    styles.bookmarkSize = 0.8 * s;
    styles.bookmarkColor = markerColor;
    return styles;
}

} // namespace ostrel
