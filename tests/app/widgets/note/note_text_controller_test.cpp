/*
 * Tests the note text pipeline from stored values to drawn characters. It covers the theme-aware
 * ink mapping, how overlapping spans are resolved for drawing, and how line breaks are made
 * canonical. The rest drives a NoteTextController through a real field with keys, input-method
 * events, the clipboard and the format commands. Each field test opens text with stored spans
 * through the fixture and acts on the field. It then compares controller->text() and spans() with
 * what the document draws, through drawnAt and formatsAt. Spans are half-open [start, end) ranges
 * in UTF-16 units, as the clipping and emoji cases show.
 */
#include "app/widgets/note/note_commands.h"
#include "app/models/drawn_spans.h"
#include "app/models/note_text_document.h"
#include "app/widgets/note/note_ink_paint.h"
#include "tests/app/widgets/note/note_field_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Span colours as 32-bit ARGB held in qint64, the type span values are stored in; tests compare
// them with drawn colours after a cast to QRgb.
constexpr qint64 kSpanRed = 0xFFB00020;
constexpr qint64 kSpanBlue = 0xFF1565C0;

// A commit-only event stands for an input method finishing a composition; the field inserts the
// string at the caret as one edit.
void commit(QWidget *field, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(field, &event);
}

// A preedit with no attributes is a composition still in progress; the test at the bottom shows it
// leaves text() and the spans alone.
void compose(QWidget *field, const QString &preedit)
{
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(field, &event);
}

// The colour the document actually paints for a character, so it can be compared with a span's
// stored value.
QRgb rgba(const QTextCharFormat &format)
{
    return format.foreground().color().rgba();
}

} // namespace

TEST(NoteInkPaint, DefaultInkFollowsTheThemeAndOtherColoursKeepTheirOwn)
{
    // Each case gives a stored value and the paint it must resolve to under the light and the dark
    // theme.
    const struct {
        qint64 value;
        qint64 light;
        qint64 dark;
    } cases[] = {
        {0xFF2C2C2C, 0xFF000000, 0xFFECEDEA}, // the default ink
        {0xFF000000, 0xFF000000, 0xFFECEDEA},
        {0x002C2C2C, 0xFF000000, 0xFFECEDEA}, // alpha 0 counts as opaque
        {0x00B00020, 0xFFB00020, 0xFFB00020},
        {0xFFB00020, 0xFFB00020, 0xFFB00020},
        {0x80B00020, 0x80B00020, 0x80B00020}, // translucent colours stay as they are
        {0x66000000, 0x66FFCC00, 0x66FFCC00}, // the highlighter in the default ink
        {0x662C2C2C, 0x66FFCC00, 0x66FFCC00},
        {-16777216, 0xFF000000, 0xFFECEDEA}, // 0xFF000000 stored as a signed 32-bit number
    };
    // The hex trace names the stored value of any failing case.
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::number(c.value, 16).toStdString());
        // For example, 0x00B00020 has alpha 0, which is read as opaque, so both themes paint
        // 0xFFB00020. 0x80B00020 keeps its alpha of 0x80. The last case must resolve exactly like
        // its positive form, 0xFF000000.
        EXPECT_EQ(noteInkPaint(c.value, Brightness::light), c.light);
        EXPECT_EQ(noteInkPaint(c.value, Brightness::dark), c.dark);
    }
    // noteInkColor must agree with noteInkPaint. Here the highlighter alpha 0x66 and the channels
    // of 0x66FFCC00 come back split out as a QColor.
    const QColor color = noteInkColor(0x66000000, Brightness::light);
    EXPECT_EQ(color.alpha(), 0x66);
    EXPECT_EQ(color.red(), 0xFF);
    EXPECT_EQ(color.green(), 0xCC);
    EXPECT_EQ(color.blue(), 0x00);
}

// Overlaps are resolved so that each character is drawn by at most one span, the one starting
// first. Later spans are clipped to begin after it, dropped when wholly covered, and all are cut
// to the text length.
TEST(DrawnSpans, EveryCharacterIsDrawnOnceInTheEarliestSpan)
{
    // what names the case in the trace; expected is the drawn result for text and the stored
    // spans.
    const struct {
        const char *what;
        QString text;
        QList<NoteSpan> spans;
        QList<NoteSpan> expected;
    } cases[] = {
        {"overlap: the later span starts where the earlier ends", "0123456789", {underlined(0, 6), colored(3, 9, kSpanRed)},
         {underlined(0, 6), colored(6, 9, kSpanRed)}},
        {"a span inside another is covered by it", "0123456789", {underlined(0, 8), colored(2, 4, kSpanRed), colored(6, 10, kSpanBlue)},
         {underlined(0, 8), colored(8, 10, kSpanBlue)}},
        {"stored out of order", "0123456789", {colored(5, 8, kSpanRed), underlined(0, 6)},
         {underlined(0, 6), colored(6, 8, kSpanRed)}},
        {"cut to the text", "01234", {underlined(3, 40)}, {underlined(3, 5)}},
        {"empty text with leftover spans", "", {underlined(0, 5)}, {}},
    };
    // Trace of the second case: underlined(0,8) covers 0..7, so the red 2..4 vanishes and the blue
    // 6..10 is clipped to 8..10.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawnSpans(c.text, c.spans), c.expected);
    }
}

// Every line break kind becomes one '\n', and span offsets move by the units removed before them.
TEST(CanonicalNoteText, BreaksReadBackAsOneLineFeedAndSpansMoveWithThem)
{
    // In "a\r\nbc\r\nd", "bc" sits at 3..5 and "d" at 7..8. The first "\r" is gone before "bc" and
    // both are gone before "d", giving 2..4 and 5..6.
    const auto crlf = canonicalNoteText("a\r\nbc\r\nd", {underlined(3, 5), colored(7, 8, kSpanRed)});
    EXPECT_EQ(crlf.text, "a\nbc\nd");
    EXPECT_EQ(crlf.spans, (QList<NoteSpan>{underlined(2, 4), colored(5, 6, kSpanRed)}));

    // A lone '\r' and the Unicode line and paragraph separators are one unit each, so replacing
    // them shifts nothing and the span stays 2..5.
    const QString separators = QString("a\rb") + QChar::LineSeparator + "c" + QChar::ParagraphSeparator + "d";
    const auto same = canonicalNoteText(separators, {underlined(2, 5)});
    EXPECT_EQ(same.text, "a\nb\nc\nd");
    EXPECT_EQ(same.spans, QList<NoteSpan>{underlined(2, 5)});

    // Read back from a document, a stored note's text is the same.
    NoteTextController controller("a\r\nbc", {underlined(3, 5)});
    // A controller built from a stored CRLF value already holds the canonical text and the shifted
    // spans.
    EXPECT_EQ(controller.text(), "a\nbc");
    EXPECT_EQ(controller.spans(), QList<NoteSpan>{underlined(2, 4)});
}

// A caret or selection change only changes the value: spans and text stay, and neither
// spansChanged nor textChanged fires.
TEST_F(NoteFieldTest, MovingTheCaretOrSelectingKeepsTheSpansAndIsNoEdit)
{
    open("Hello world", {underlined(0, 5)});
    QSignalSpy edits(controller, &NoteTextController::spansChanged);
    QSignalSpy values(controller, &NoteTextController::valueChanged);
    QSignalSpy texts(controller, &NoteTextController::textChanged);
    // caretTo and select come from the fixture and place the field's cursor.
    caretTo(3);
    select(1, 4);
    EXPECT_EQ(controller->selection(), (TextSelection{1, 4}));
    EXPECT_EQ(controller->text(), "Hello world");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(0, 5)});
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(texts.count(), 0);
    // valueChanged also carries the selection, so moving the caret must still report it.
    EXPECT_GT(values.count(), 0) << "a caret move is a change of the value";
}

TEST_F(NoteFieldTest, TypedTextTakesOnlyTheTypingStyle)
{
    // Inside an underline with plain typing: the underline is cut around the new text.
    open("abcdefghij", {underlined(2, 8)});
    // Position 5 lies inside the underline [2,8). Typing there splits it into [2,5) and a tail
    // shifted by one to [6,9).
    caretTo(5);
    QSignalSpy texts(controller, &NoteTextController::textChanged);
    // A single key click is one text edit, so textChanged fires once.
    QTest::keyClicks(field, "X");
    EXPECT_EQ(texts.count(), 1);
    EXPECT_EQ(controller->text(), "abcdeXfghij");
    EXPECT_EQ(controller->spans(), (QList<NoteSpan>{underlined(2, 5), underlined(6, 9)}));
    EXPECT_TRUE(drawnAt(4).fontUnderline());
    EXPECT_FALSE(drawnAt(5).fontUnderline());
    EXPECT_TRUE(drawnAt(6).fontUnderline());

    // At the end of an underlined run the new text does not inherit the underline.
    open("abcdef", {underlined(0, 3)});
    // The caret sits at the end of [0,3). Plain typing there leaves the span unextended, so 'Z' at
    // 3 is drawn plain.
    caretTo(3);
    QTest::keyClicks(field, "Z");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(0, 3)});
    EXPECT_FALSE(drawnAt(3).fontUnderline());

    // A red typing colour colours only what is typed next.
    open("abc def");
    caretTo(3);
    // With only a caret, the colour command changes the typing style and creates no span yet.
    colorCommand(*controller, kSpanRed);
    EXPECT_EQ(controller->typingStyle(), (NoteStyle{false, kSpanRed}));
    EXPECT_TRUE(controller->spans().isEmpty());
    // "XY" typed at 3 becomes the span [3,5) in red. Position 5 is the original space, which keeps
    // no foreground property.
    QTest::keyClicks(field, "XY");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{colored(3, 5, kSpanRed)});
    EXPECT_EQ(rgba(drawnAt(3)), QRgb(kSpanRed));
    EXPECT_FALSE(drawnAt(5).hasProperty(QTextFormat::ForegroundBrush));
}

TEST_F(NoteFieldTest, UnderlineCommandUnderlinesAllUnlessAllIsUnderlined)
{
    open("0123456789", {underlined(2, 5)});
    // The selection 3..8 overlaps the underline [2,5) only in part, so the command underlines all
    // of it. The result merges into [2,8).
    select(3, 8); // partly underlined
    underlineCommand(*controller);
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(2, 8)});
    EXPECT_TRUE(controller->typingStyle().underline);
    EXPECT_TRUE(drawnAt(7).fontUnderline());

    // The command set the typing style, so what is typed next is underlined too.
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClicks(field, "Q");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(2, 9)});

    // This range is fully underlined, so the command removes the underline and clears the typing
    // underline.
    select(2, 9); // fully underlined
    underlineCommand(*controller);
    EXPECT_TRUE(controller->spans().isEmpty());
    EXPECT_FALSE(controller->typingStyle().underline);
    EXPECT_FALSE(drawnAt(4).fontUnderline());

    // With only a caret the command switches underlined typing on and off.
    caretTo(1);
    underlineCommand(*controller);
    EXPECT_TRUE(controller->typingStyle().underline);
    underlineCommand(*controller);
    EXPECT_FALSE(controller->typingStyle().underline);
    EXPECT_TRUE(controller->spans().isEmpty());
}

TEST_F(NoteFieldTest, ColourAndClearCommands)
{
    open("one two three", {colored(0, 3, kSpanBlue)});
    // Colouring 4..7 adds a separate red span, leaves the blue [0,3) alone and makes red the
    // typing colour.
    select(4, 7);
    colorCommand(*controller, kSpanRed);
    EXPECT_EQ(controller->spans(), (QList<NoteSpan>{colored(0, 3, kSpanBlue), colored(4, 7, kSpanRed)}));
    EXPECT_EQ(controller->typingStyle().colorValue, kSpanRed);
    EXPECT_EQ(rgba(drawnAt(5)), QRgb(kSpanRed));

    // Clear with a caret only: the typing colour goes, the spans keep theirs.
    caretTo(10);
    // std::nullopt is the clear command; with a caret it only drops the typing colour.
    colorCommand(*controller, std::nullopt);
    EXPECT_EQ(controller->typingStyle().colorValue, std::nullopt);
    EXPECT_EQ(controller->spans().size(), 2);

    // Clear over a coloured word removes its span.
    select(0, 3);
    // Clearing over exactly the blue span's range removes it, so nothing is drawn with a
    // foreground brush there.
    colorCommand(*controller, std::nullopt);
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{colored(4, 7, kSpanRed)});
    EXPECT_FALSE(drawnAt(1).hasProperty(QTextFormat::ForegroundBrush));
}

TEST_F(NoteFieldTest, PastedLinesShiftTheSpansAfterThem)
{
    open("ab cd", {underlined(3, 5)});
    // The clipboard holds a CRLF and an LF. Pasted at 1, it arrives as "x\ny\nz", five units, so
    // [3,5) moves to [8,10).
    QGuiApplication::clipboard()->setText("x\r\ny\nz");
    caretTo(1);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(controller->text(), "ax\ny\nzb cd");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(8, 10)});
    // The two inserted '\n' split the document into three blocks. Index 9 is "d" inside the moved
    // span; index 6 is "b", just before it.
    EXPECT_EQ(controller->document()->blockCount(), 3);
    EXPECT_TRUE(drawnAt(9).fontUnderline());
    EXPECT_FALSE(drawnAt(6).fontUnderline());
}

TEST_F(NoteFieldTest, InputMethodTextCountsInUtf16Units)
{
    // An emoji (two units) committed before a span moves it by two.
    open("ab cd", {underlined(3, 5)});
    caretTo(0);
    // The emoji is two UTF-16 units, so the underline [3,5) moves to [5,7).
    commit(field, QStringLiteral("\U0001F600"));
    EXPECT_EQ(controller->text(), QStringLiteral("\U0001F600ab cd"));
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(5, 7)});

    // A composition in progress is not text yet; its commit is one edit.
    open("abc", {underlined(1, 3)});
    caretTo(1);
    QSignalSpy edits(controller, &NoteTextController::spansChanged);
    // Two preedit steps: the text stays "abc" and no span edit is reported until the commit.
    compose(field, QStringLiteral("ㅎ"));
    compose(field, QStringLiteral("하"));
    EXPECT_EQ(controller->text(), "abc");
    EXPECT_EQ(edits.count(), 0);
    // The commit inserts one unit at 1, the start of [1,3), in the plain typing style. That shifts
    // the span to [2,4) as exactly one spansChanged.
    commit(field, QStringLiteral("한"));
    EXPECT_EQ(controller->text(), QStringLiteral("a한bc"));
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(2, 4)});
    EXPECT_EQ(edits.count(), 1);
}

// Ctrl+Z stays; an undo is an edit like any other, so the spans follow the text back.
TEST_F(NoteFieldTest, UndoAndRedoMoveTheSpansWithTheText)
{
    open("abc def", {underlined(4, 7)});
    // "XY" typed at 0 shifts [4,7) to [6,9). The single Ctrl+Z below takes back both characters
    // and restores the span.
    caretTo(0);
    QTest::keyClicks(field, "XY");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(6, 9)});
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(controller->text(), "abc def");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(4, 7)});
    EXPECT_TRUE(drawnAt(4).fontUnderline());
    // Redo replays the insertion, so the span follows the text again.
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(controller->text(), "XYabc def");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(6, 9)});

    // Text an undo brings back is new text: it takes the typing style.
    select(6, 9);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_TRUE(controller->spans().isEmpty());
    underlineCommand(*controller);
    // Undo brings "def" back as newly inserted text. It takes the underline typing style set just
    // before, so [6,9) reappears.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(controller->text(), "XYabc def");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(6, 9)});
}

TEST_F(NoteFieldTest, OverlappingStoredSpansAreDrawnOnce)
{
    // The stored spans overlap on 3..5. The document must not stack two formats on any character.
    open("0123456789", {underlined(0, 6), colored(3, 9, kSpanRed)});
    for (int i = 0; i < 10; ++i)
        EXPECT_LE(formatsAt(i), 1) << "position " << i;
    // 4 is in both spans and is drawn by the earlier underline only; 7 only by the clipped red.
    EXPECT_TRUE(drawnAt(4).fontUnderline());
    EXPECT_FALSE(drawnAt(4).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(rgba(drawnAt(7)), QRgb(kSpanRed));
    EXPECT_FALSE(drawnAt(7).fontUnderline());
    // 9 lies past the red span's end, since ends are exclusive.
    EXPECT_EQ(formatsAt(9), 0);
    // Overlap is resolved only for drawing; the stored list keeps both spans unchanged.
    EXPECT_EQ(controller->spans(), (QList<NoteSpan>{underlined(0, 6), colored(3, 9, kSpanRed)})) << "kept as stored";
}

TEST_F(NoteFieldTest, NoBreakSpacesSurviveARoundTrip)
{
    // The text is "a", NBSP, "b\nc", NBSP, six units with an NBSP at 1 and 5, both near the
    // underline [1,3).
    const QString text = QString("a") + QChar::Nbsp + "b\nc" + QChar::Nbsp;
    open(text, {underlined(1, 3)});
    EXPECT_EQ(controller->text(), text);
    // The caret goes to the end, 6, and "d" is appended after the last NBSP.
    caretTo(6);
    QTest::keyClicks(field, "d");
    EXPECT_EQ(controller->text(), text + "d");
    // Had reading the document back turned an NBSP into another character, the controller would
    // see an edit at it, and the span would not survive as [1,3).
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(1, 3)}) << "no phantom edit at the no-break space";
}

TEST_F(NoteFieldTest, ColoursFollowTheThemeAndStoredSizesTheTextScale)
{
    // 0xFF2C2C2C is the default ink from the paint test. The second span stores only a size of 24.
    open("ab", {colored(0, 1, 0xFF2C2C2C), {1, 2, false, std::nullopt, 24.0}});
    EXPECT_EQ(rgba(drawnAt(0)), QRgb(0xFF000000));
    // At the default scale a stored 24 is drawn at 24 x 0.75 = 18 points.
    EXPECT_DOUBLE_EQ(drawnAt(1).fontPointSize(), 24 * 0.75);
    // The dark theme with a text scale of 1.5 redraws the document once events are drained. The
    // ink becomes the dark default, and the size becomes 24 x 1.5 x 0.75 = 27.
    ThemeApplier::apply(window, AppTheme::darkTheme(), 1.5);
    drainEvents();
    EXPECT_EQ(rgba(drawnAt(0)), QRgb(0xFFECEDEA));
    EXPECT_DOUBLE_EQ(drawnAt(1).fontPointSize(), 24 * 1.5 * 0.75);
    EXPECT_DOUBLE_EQ(field->scaledFontSize(), 27);
}

TEST_F(NoteFieldTest, AHostsValueReplacesTheTextAndPlacesTheCaret)
{
    // A controller built from text alone has no valid selection.
    EXPECT_FALSE(NoteTextController("first line").selection().isValid()) << "no caret until one is placed";
    open("first line", {underlined(6, 10)});
    // "first line" becomes "first\nverse\n line". That is "\nverse\n", seven units, inserted at 5,
    // so the underline over "line" moves from [6,10) to [13,17).
    controller->setValue("first\nverse\n line", TextSelection::collapsed(12));
    EXPECT_EQ(controller->text(), "first\nverse\n line");
    EXPECT_EQ(controller->spans(), QList<NoteSpan>{underlined(13, 17)});
    // The caret is placed at 12, before the space, and the next key lands there.
    EXPECT_EQ(field->textCursor().position(), 12);
    QTest::keyClicks(field, "!");
    EXPECT_EQ(controller->text(), "first\nverse\n! line");
}

TEST_F(NoteFieldTest, EmptyTextWithLeftoverSpansDrawsNothing)
{
    // Both stored spans reach past the empty text, so the drawn list is empty.
    open("", {underlined(0, 5), colored(2, 9, kSpanRed)});
    EXPECT_TRUE(controller->drawnSpans().isEmpty());
    // After typing, the leftover spans are gone, and the new text is drawn plain.
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(controller->text(), "ab");
    EXPECT_TRUE(controller->spans().isEmpty());
    EXPECT_FALSE(drawnAt(0).fontUnderline());
}

TEST_F(NoteFieldTest, AFieldOutlivingItsControllerStaysUsable)
{
    open("abc", {underlined(0, 3)});
    // Only the controller is deleted; the field stays shown.
    delete controller;
    controller = nullptr;
    QTest::keyClicks(field, "xyz");
    field->repaint();
    // Typing and a repaint still run, and the field ends up empty: neither the old text nor the
    // typed keys remain.
    EXPECT_TRUE(field->toPlainText().isEmpty());
}
