#include "app/screens/start_up/start_fonts.h"

#include "app/screens/reader/reader_layout.h"
#include "app/theme/app_theme.h"
#include "app/widgets/chapter_text/chapter_text_styles.h"

namespace ostrel {

// Collects the fonts a returning user's first frames use. It takes one font per theme text style,
// then the seven Bible text styles of the chapter reader. The reader styles are built twice, once
// at the wide reader size and once at the narrow size, and every font is made at textScale. Styles
// that give the same font are appended again, not merged.
QList<QFont> returningStartFonts(const ThemeData &theme, double textScale)
{
    QList<QFont> fonts;
    for (const TextStyle &style : textStylesOf(theme))
        fonts << style.font(textScale);
    // The reader is narrow or wide by the window's width.
    for (const bool wide : {true, false}) {
        const ChapterTextStyles chapter =
            chapterTextStyles(wide ? kWideReaderFontSize : kReaderFontSize, wide, theme);
        for (const TextStyle *style : {&chapter.verseText, &chapter.verseNumber, &chapter.speaker,
                                       &chapter.footnoteMarker, &chapter.referenceHeading,
                                       &chapter.speakerHeading, &chapter.sectionHeading})
            fonts << style->font(textScale);
    }
    return fonts;
}

} // namespace ostrel
