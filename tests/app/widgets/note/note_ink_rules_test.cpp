/*
 * Checks the ink rule and page layout functions with table-driven cases and no widgets. The cases
 * cover which pointer draws with which tool, the stroke width from the first pressure, and the
 * highlighter's stroke colour. They also cover the conversion of pixels into page-width units,
 * which strokes an eraser path takes, and how tall the text, the page and the caret's line are.
 */
#include "app/widgets/note/note_ink_rules.h"
#include "app/widgets/note/note_page_layout.h"

#include <gtest/gtest.h>

using namespace ostrel;

// With the text tool only the two stylus ends draw. Each other tool listed draws with the pointer
// it is paired with.
TEST(NoteInkRules, WhoDraws)
{
    using K = PointerKind;
    const struct {
        NoteTool tool;
        K kind;
        bool draws;
    } cases[] = {
        {NoteTool::text, K::stylus, true},         {NoteTool::text, K::invertedStylus, true},
        {NoteTool::text, K::mouse, false},         {NoteTool::text, K::touch, false},
        {NoteTool::pen, K::mouse, true},           {NoteTool::highlighter, K::touch, true},
        {NoteTool::eraser, K::mouse, true},        {NoteTool::eraser, K::stylus, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inkAccepts(c.tool, c.kind), c.draws) << int(c.tool) << " " << int(c.kind);
}

TEST(NoteInkRules, WidthComesFromTheFirstPressure)
{
    using K = PointerKind;
    const struct {
        const char *what;
        NoteTool tool;
        K kind;
        double pressure;
        double width;
    } cases[] = {
        {"stylus at full pressure", NoteTool::pen, K::stylus, 1.0, 2.32},
        {"pressure above 1 is held at 1", NoteTool::pen, K::invertedStylus, 1.7, 2.32},
        {"a feather touch is held at 0.05", NoteTool::pen, K::stylus, 0.01, 0.8},
        {"a stylus without pressure", NoteTool::pen, K::stylus, 0, 1.52},
        {"a pointer without pressure", NoteTool::pen, K::mouse, 0, 2.28},
        {"a finger at half pressure", NoteTool::eraser, K::touch, 0.5, 2.28},
        {"the highlighter is always 16", NoteTool::highlighter, K::stylus, 0.2, 16},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(inkWidthFor(c.tool, c.kind, c.pressure), c.width, 1e-9) << c.what;
}

// Pen and eraser keep the ink as chosen. The highlighter turns the two dark inks listed into one
// fixed stroke colour, while any other ink keeps its low three bytes and only its leading byte
// changes.
TEST(NoteInkRules, HighlighterTurnsTheInkTranslucent)
{
    const struct {
        NoteTool tool;
        qint64 ink;
        qint64 stroke;
    } cases[] = {
        {NoteTool::pen, 0xFFB00020, 0xFFB00020},
        {NoteTool::eraser, 0xFF1565C0, 0xFF1565C0},
        {NoteTool::highlighter, 0xFF000000, 0x66FFCC00},
        {NoteTool::highlighter, 0xFF2C2C2C, 0x66FFCC00},
        {NoteTool::highlighter, 0xFFB00020, 0x66B00020},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inkColorFor(c.tool, c.ink), c.stroke) << std::hex << c.ink;
}

TEST(NoteInkRules, PointsArePageWidthsAndPressureDefaultsToAHalf)
{
    // x and y are divided by the page width, so 150/300 = 0.5 and 900/300 = 3.0. x is clamped to
    // [0, 1] but y is not, so -30 stays -0.1. Pressure 0 becomes 0.5, and 2 is clamped to 1. A
    // width of 0 counts as 1, so x 5 clamps to 1.0 while y stays 5.0.
    EXPECT_EQ(inkPointAt({150, 900}, 300, 0.7), (InkPoint{0.5, 3.0, 0.7}));
    EXPECT_EQ(inkPointAt({-20, -30}, 300, 0), (InkPoint{0.0, -0.1, 0.5})) << "x held to the page, y not";
    EXPECT_EQ(inkPointAt({900, 30}, 300, 2), (InkPoint{1.0, 0.1, 1.0}));
    EXPECT_EQ(inkPointAt({5, 5}, 0, 0.3), (InkPoint{1.0, 5.0, 0.3})) << "a page without width counts as 1";
}

TEST(NoteInkRules, EraserTakesStrokesWithinTwentyTwoPixelsOnBothAxes)
{
    // Dividing by 512 keeps every coordinate an exact binary fraction, so rounding cannot blur the
    // 21.9 versus 22 boundary.
    constexpr double w = 512; // positions divide exactly
    const InkStroke target{0xFF000000, 2, QStringLiteral("finger"), {{100 / w, 100 / w, 0.5}, {300 / w, 300 / w, 0.5}}};
    const InkStroke other{0xFF000000, 2, QStringLiteral("finger"), {{450 / w, 400 / w, 0.5}, {480 / w, 420 / w, 0.5}}};
    const Handwriting ink{{target, other}, QStringLiteral("page")};
    const struct {
        double dx;
        double dy;
        bool removed;
    } cases[] = {
        {21.9, 0, true}, {22, 0, false}, {0, 22, false}, {-21.9, 21.9, true}, {0, -22, false}, {21.9, -22, false},
    };
    for (const auto &c : cases) {
        const QList<InkPoint> path{{(100 + c.dx) / w, (100 + c.dy) / w, 0.5}};
        const QList<InkStroke> left = eraseAlong(ink, path, w);
        EXPECT_EQ(left.size(), c.removed ? 1 : 2) << c.dx << "," << c.dy;
        EXPECT_EQ(left.last(), other);
    }

    // Old pad ink is hit where it shows: y in 220-pixel units.
    const Handwriting pad{{InkStroke{0xFF000000, 2, QStringLiteral("finger"), {{0.5, 1.0, 0.5}}}}, QStringLiteral("pad")};
    // The pad point at y 1.0 shows 220 pixels down, so an eraser at 220/512 of the page width hits
    // it, while one at y 1.0 (512 pixels) misses.
    EXPECT_TRUE(eraseAlong(pad, {{0.5, 220 / w, 0.5}}, w).isEmpty());
    EXPECT_EQ(eraseAlong(pad, {{0.5, 1.0, 0.5}}, w).size(), 1);
}

TEST(NotePageLayout, HeightsCountHardLinesInkAndCaret)
{
    // Text height is lines × size × line height + 96, and empty text counts as one line.
    EXPECT_DOUBLE_EQ(noteTextHeight("a\nb\nc", 18, 1.6), 18 * 1.6 * 3 + 96);
    EXPECT_DOUBLE_EQ(noteTextHeight("", 27, 1.6), 27 * 1.6 + 96);
    // Page height is the largest of the first value, the second value, and the third plus 48, so
    // 300 + 48 = 348.
    EXPECT_DOUBLE_EQ(notePageHeight(500, 182.4, 0), 500);
    EXPECT_DOUBLE_EQ(notePageHeight(100, 182.4, 0), 182.4);
    EXPECT_DOUBLE_EQ(notePageHeight(100, 182.4, 300), 348);
    // Caret bottom is the caret's line number × size × line height + 16. Position 3 ends the
    // second line of "a\nb\nc", −1 means the end, and a position past the end counts as the last
    // line.
    EXPECT_DOUBLE_EQ(noteCaretBottom("a\nb\nc", 3, 18, 1.6), 18 * 1.6 * 2 + 16);
    EXPECT_DOUBLE_EQ(noteCaretBottom("a\nb\nc", -1, 18, 1.6), 18 * 1.6 * 3 + 16) << "no caret: the end";
    EXPECT_DOUBLE_EQ(noteCaretBottom("a\nb", 99, 18, 1.6), 18 * 1.6 * 2 + 16);
}
