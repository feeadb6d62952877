/*
 * Checks the pure text helpers behind note editing: moving styled spans when text changes, tidying
 * span lists, styling a range, testing for underline, deriving a title, composing the sheet text,
 * and placing ink. Span positions are UTF-16 units with the end excluded, so an emoji counts as
 * two units and a Cyrillic letter as one. Each helper takes text and spans and returns a new list,
 * so each table compares whole result lists.
 */
#include "app/models/handwriting.h"
#include "app/models/note_spans.h"
#include "app/models/note_text.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// Makes an underline-only span. The color helper below makes colour-only spans, and neither sets a
// font size.
NoteSpan ul(int s, int e) { return {s, e, true, std::nullopt, std::nullopt}; }
NoteSpan color(int s, int e, qint64 c) { return {s, e, false, c, std::nullopt}; }
constexpr qint64 red = 0xFFFF0000;
constexpr qint64 blue = 0xFF0000FF;
// Typing styles for inserted text: plain sets nothing, and underlining turns underline on with no
// colour.
const NoteStyle plain;
const NoteStyle underlining{true, std::nullopt};

} // namespace

// shiftSpansForEdit takes the new text first and finds the changed stretch by comparing it with
// the old text. It keeps spans before that stretch, shifts spans after it by the length
// difference, and splits a span around inserted text unless the typing style matches. Example: in
// "replacement across two spans", "2345" at 2..6 becomes "XY". ul(0,4) is cut to 0..2, and
// color(4,8) keeps only 6..8, which shifts by -2 to 4..6.
TEST(NoteSpans, ShiftForEdit)
{
    // The emoji counts as two positions, so inserting it before a span moves that span by two.
    const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 units
    const struct {
        const char *what;
        QString oldText;
        QString newText;
        NoteStyle style;
        QList<NoteSpan> spans;
        QList<NoteSpan> expected;
    } cases[] = {
        {"typing inside a span splits it", "abcdefghij", "abcdeXfghij", plain, {ul(2, 8)}, {ul(2, 5), ul(6, 9)}},
        {"typing underlined inside a span joins it", "abcdefghij", "abcdeXfghij", underlining, {ul(2, 8)}, {ul(2, 9)}},
        {"deleting inside a span shrinks it", "0123456789", "0126789", plain, {ul(0, 10)}, {ul(0, 7)}},
        {"insert at a span's start moves it", "abcdefghij", "abXcdefghij", plain, {ul(2, 5)}, {ul(3, 6)}},
        {"insert at a span's end leaves it", "abcdefghij", "abcdeXfghij", plain, {ul(2, 5)}, {ul(2, 5)}},
        {"insert at the end with a colour", "abcdefghij", "abcdeXfghij", {false, red}, {ul(2, 5)},
         {ul(2, 5), color(5, 6, red)}},
        {"replacement across two spans", "0123456789AB", "01XY6789AB", plain, {ul(0, 4), color(4, 8, red)},
         {ul(0, 2), color(4, 6, red)}},
        {"span after the edit moves by the difference", "0123456789", "01XYZ456789", plain, {color(5, 9, red)},
         {color(6, 10, red)}},
        {"font size survives a split", "abcdefghij", "abcdeXfghij", plain, {{2, 8, false, std::nullopt, 20.0}},
         {{2, 5, false, std::nullopt, 20.0}, {6, 9, false, std::nullopt, 20.0}}},
        {"Cyrillic insert before a span", QStringLiteral("Слово Божие"), QStringLiteral("Слово мир Божие"), plain,
         {ul(6, 11)}, {ul(10, 15)}},
        {"emoji insert before a span moves it by two", "ab cd", "ab" + emoji + " cd", plain, {ul(3, 5)}, {ul(5, 7)}},
        {"emoji deleted inside a span", "a" + emoji + "bc", "abc", plain, {ul(0, 5)}, {ul(0, 3)}},
        {"emoji typed underlined", "ab", "a" + emoji + "b", underlining, {}, {ul(1, 3)}},
        {"no change", "abc", "abc", underlining, {ul(0, 2)}, {ul(0, 2)}},
        {"everything deleted", "abc", "", plain, {ul(0, 3)}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shiftSpansForEdit(c.newText, c.oldText, c.style, c.spans), c.expected);
    }
}

// normalizeSpans clamps spans to the text, here 10 units long, and drops any span left empty or
// with no style. It sorts by start, keeping input order for equal starts, and merges only touching
// spans of equal style; overlapping ones stay apart. Example: ul(8,20) becomes 8..10, while
// ul(12,15) clamps to 10..10 and is dropped.
TEST(NoteSpans, Normalize)
{
    // A span with only a font size counts as styled, so it survives and does not merge with its
    // touching neighbour.
    const NoteSpan sized{4, 6, false, std::nullopt, 12.0};
    const struct {
        const char *what;
        QList<NoteSpan> spans;
        QList<NoteSpan> expected;
    } cases[] = {
        {"cut to the text", {ul(-3, 4), ul(8, 20)}, {ul(0, 4), ul(8, 10)}},
        {"end before start is empty", {ul(5, 3), ul(12, 15)}, {}},
        {"unstyled and empty spans go", {{1, 4, false, std::nullopt, std::nullopt}, ul(2, 2)}, {}},
        {"sorted, equal starts keep their order", {ul(6, 8), color(2, 4, red), ul(2, 3)},
         {color(2, 4, red), ul(2, 3), ul(6, 8)}},
        {"touching equal styles merge", {ul(0, 2), ul(2, 4), ul(4, 5)}, {ul(0, 5)}},
        {"touching different styles stay", {ul(0, 2), color(2, 4, red), sized}, {ul(0, 2), color(2, 4, red), sized}},
        {"overlapping equal styles stay", {ul(0, 3), ul(2, 4)}, {ul(0, 3), ul(2, 4)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(normalizeSpans("0123456789", c.spans), c.expected);
    }
}

// applyStyleToRange sets underline or colour over start..end, splitting covering spans so text
// outside the range keeps its style, then normalises. An empty optional leaves that attribute
// alone, and clearColor wins over a given colour. A range that is empty, runs past the text or
// starts below zero only triggers the normalising.
TEST(NoteSpans, ApplyStyleToRange)
{
    // Recolouring 0..3 blue must carry size 14 into the new part and leave 3..6 red.
    const NoteSpan sized{0, 6, false, red, 14.0};
    const struct {
        const char *what;
        QList<NoteSpan> spans;
        int start, end;
        std::optional<bool> underline;
        std::optional<qint64> colorValue;
        bool clearColor;
        QList<NoteSpan> expected;
    } cases[] = {
        {"underline on plain text", {}, 2, 5, true, std::nullopt, false, {ul(2, 5)}},
        {"clearing a colour-only span removes it", {color(1, 4, red)}, 1, 4, std::nullopt, std::nullopt, true, {}},
        {"clearing wins over a colour", {color(1, 4, red)}, 1, 4, std::nullopt, blue, true, {}},
        {"underline inside a coloured span", {color(0, 6, red)}, 2, 4, true, std::nullopt, false,
         {color(0, 2, red), {2, 4, true, red, std::nullopt}, color(4, 6, red)}},
        {"colour keeps the size", {sized}, 0, 3, std::nullopt, blue, false,
         {{0, 3, false, blue, 14.0}, {3, 6, false, red, 14.0}}},
        {"underline off over an underlined stretch", {ul(0, 10)}, 3, 7, false, std::nullopt, false,
         {ul(0, 3), ul(7, 10)}},
        {"the first overlapping span decides", {ul(0, 4), color(2, 6, red)}, 0, 2, false, std::nullopt, false,
         {ul(2, 4), color(4, 6, red)}},
        {"neighbours of equal style join", {ul(0, 2), ul(5, 8)}, 2, 5, true, std::nullopt, false, {ul(0, 8)}},
        {"empty range only normalises", {ul(3, 1), ul(0, 2), ul(2, 4)}, 3, 3, true, red, false, {ul(0, 4)}},
        {"range past the text only normalises", {ul(8, 12)}, 2, 11, true, red, false, {ul(8, 10)}},
        {"negative start only normalises", {}, -1, 4, true, std::nullopt, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applyStyleToRange("0123456789", c.spans, c.start, c.end, c.underline, c.colorValue, c.clearColor),
                  c.expected);
    }
}

// rangeIsUnderlined is true only when the underline spans together cover every position from start
// up to end, in any order and even when they overlap. Colour-only cover and an empty range both
// give false.
TEST(NoteSpans, RangeIsUnderlined)
{
    EXPECT_TRUE(rangeIsUnderlined({ul(2, 3), ul(3, 5)}, 2, 5));
    EXPECT_TRUE(rangeIsUnderlined({ul(3, 9), ul(0, 4)}, 2, 5)); // any order, overlapping
    EXPECT_FALSE(rangeIsUnderlined({ul(2, 3), ul(4, 5)}, 2, 5)); // position 3 uncovered
    EXPECT_FALSE(rangeIsUnderlined({ul(2, 3), color(3, 5, red)}, 2, 5));
    EXPECT_FALSE(rangeIsUnderlined({ul(0, 9)}, 4, 4));
    EXPECT_FALSE(rangeIsUnderlined({}, 0, 1));
}

// firstLineTitle takes the first line that is not blank and trims whitespace, including no-break
// spaces. It falls back to "Note", and cuts the title to 80 UTF-16 units without keeping half a
// surrogate pair.
TEST(NoteText, FirstLineTitle)
{
    const QString nbsp = QStringLiteral("\u00A0");
    const QString letters(100, u'x');
    // The emoji takes units 79 and 80, so an 80-unit cut would keep only its first half. The
    // expected title drops it and keeps the 79 letters.
    QString surrogateAtCut = QString(79, u'a') + QStringLiteral("\U0001F600") + "tail";
    const struct {
        const char *what;
        QString text;
        QString expected;
    } cases[] = {
        {"blank lines before a padded title", "\n  \n   Title here  \nrest", "Title here"},
        {"only blank lines", " \n\t\n" + nbsp + "\n", "Note"},
        {"empty text", "", "Note"},
        {"no-break spaces are trimmed", nbsp + "Psalm" + nbsp + "\nx", "Psalm"},
        {"cut at 80 units", letters, letters.left(80)},
        {"a surrogate pair is not split", surrogateAtCut, QString(79, u'a')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firstLineTitle(c.text), c.expected);
    }
}

// sheetBody returns the content unchanged when the title is blank, or when the content's trimmed
// first line equals the trimmed title. Blank content gives just the trimmed title. Otherwise the
// result is title, newline, content; a longer line such as "Titles" is not a match.
TEST(NoteText, SheetBodyAndOpening)
{
    EXPECT_EQ(sheetBody("  Title ", " Title \nbody"), " Title \nbody");
    EXPECT_EQ(sheetBody("   ", "body"), "body");
    EXPECT_EQ(sheetBody(" Title ", " \n "), "Title");
    EXPECT_EQ(sheetBody("Title", "body"), "Title\nbody");
    EXPECT_EQ(sheetBody("Title", "Titles"), "Title\nTitles");

    // openNoteSheet prepends the title and a newline unless the content already starts with the
    // title. It shifts spans by the added length: "Hello\n" is 6 units, so ul(0,3) becomes
    // ul(6,9).
    EXPECT_EQ(openNoteSheet("abc", {ul(0, 3)}, "Hello"), (NoteSheet{"Hello\nabc", {ul(6, 9)}}));
    EXPECT_EQ(openNoteSheet("Hello\nabc", {ul(0, 3)}, "Hello"), (NoteSheet{"Hello\nabc", {ul(0, 3)}}));
    // Blank content that is longer than the title stays as it is.
    EXPECT_EQ(openNoteSheet("        ", {ul(0, 8)}, "Hi"), (NoteSheet{"        ", {ul(0, 8)}}));
}

// toPageSpace rewrites legacy pad ink into page space, keeping x, colour and pointer and scaling y
// by an amount that depends on the width. At 440, y = 1.0 becomes 0.5. Ink already in page space
// comes back unchanged, and a width of 0 only relabels the space.
TEST(NoteInk, PageSpaceAndPixelOffsets)
{
    const InkStroke stroke{0xFF000000, 3.0, "stylus", {{0.5, 1.0, 0.4}, {0.25, 0.5, 0.6}}};
    const Handwriting pad{{stroke}, "pad"};
    const Handwriting page = toPageSpace(pad, 440);
    EXPECT_FALSE(page.isLegacyPad());
    ASSERT_EQ(page.strokes.size(), 1);
    EXPECT_EQ(page.strokes[0].points, (QList<InkPoint>{{0.5, 0.5, 0.4}, {0.25, 0.25, 0.6}}));
    EXPECT_EQ(page.strokes[0].colorValue, stroke.colorValue);
    EXPECT_EQ(page.strokes[0].pointer, "stylus");

    EXPECT_EQ(toPageSpace(page, 100), page); // already in page space
    EXPECT_EQ(toPageSpace(pad, 0), (Handwriting{{stroke}, "page"}));

    const InkPoint p{0.5, 0.25, 0.5};
    // For page ink, inkPixelOffset multiplies both axes by the width: 0.5 and 0.25 at 400 give 200
    // and 100. A pad point with y = 0.25 gives 55 whatever the width. With a width of 0 or below,
    // page coordinates and pad x stay as fractions.
    EXPECT_EQ(inkPixelOffset(pad, p, 400), QPointF(200, 55));
    EXPECT_EQ(inkPixelOffset(page, p, 400), QPointF(200, 100));
    EXPECT_EQ(inkPixelOffset(page, p, 0), QPointF(0.5, 0.25));
    EXPECT_EQ(inkPixelOffset(pad, p, -5), QPointF(0.5, 55));
}
