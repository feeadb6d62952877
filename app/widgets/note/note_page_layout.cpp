/*
 * Works out note page heights from hard line breaks alone, so wrapped lines add nothing; every
 * line counts as scaled font size times line height.
 */
#include "app/widgets/note/note_page_layout.h"

#include <algorithm>

namespace ostrel {

namespace {
constexpr double kCaretPadding = 16;
} // namespace

double noteTextHeight(const QString &text, double scaledFontSize, double lineHeight)
{
    const double lines = double(text.count(u'\n') + 1);
    return scaledFontSize * lineHeight * lines + kNoteTextExtra;
}

double notePageHeight(double viewportHeight, double textHeight, double lowestContent)
{
    return std::max({viewportHeight, textHeight, lowestContent + kNoteBottomMargin});
}

double noteCaretBottom(const QString &text, int caret, double scaledFontSize, double lineHeight)
{
    // A negative caret means the end of the text. For "a\nb" with caret 2 at size 18 and line
    // height 1.6, one break lies before it, so the bottom is 28.8 x 2 + 16 = 73.6.
    const int at = caret < 0 ? int(text.size()) : std::min(caret, int(text.size()));
    const double lines = double(QStringView(text).left(at).count(u'\n'));
    return scaledFontSize * lineHeight * (lines + 1) + kCaretPadding;
}

} // namespace ostrel
