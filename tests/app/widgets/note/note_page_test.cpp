/*
 * Drives a note page with mouse, stylus and touch input through the page fixture. It checks the
 * handwriting the page reports, what its canvas shows, and how it sizes and scrolls. Each finished
 * stroke, erase or undo is reported through onInkChanged, and the fixture records each report in
 * inks, so their count is the number of changes announced. Positions are stored in units of a
 * 600-pixel ink page width, so 60 canvas pixels become 0.1.
 */
#include "app/widgets/keyboard_scope.h"
#include "tests/app/widgets/note/note_page_fixture.h"

#include <QScrollBar>

#include <memory>

using namespace ostrel;
using namespace ostrel::test;

namespace {

constexpr qint64 kInkRed = 0xFFB00020;

// Points run evenly from x 0.1 to 0.9 at height y, with pressure 0.5. std::max keeps a one-point
// stroke from dividing by zero, leaving it at x 0.1.
InkStroke strokeOf(int points, double y = 0.1)
{
    InkStroke stroke;
    for (int i = 0; i < points; ++i)
        stroke.points.append({0.1 + 0.8 * i / std::max(1, points - 1), y, 0.5});
    return stroke;
}

// A pixel counts as ink when every channel is below 80.
bool isInk(const QColor &c)
{
    return c.red() < 80 && c.green() < 80 && c.blue() < 80;
}

} // namespace

TEST_F(NotePageTest, TapsLeaveNoDotAndEraseNothing)
{
    page->setInk(Handwriting{{strokeOf(5)}, QStringLiteral("page")});
    // A single point is a tap. For each tool, neither the mouse nor the stylus stores a dot and
    // the eraser leaves the one stroke in place, so nothing is reported and no stroke stays live.
    for (const NoteTool tool : {NoteTool::pen, NoteTool::highlighter, NoteTool::eraser}) {
        page->setTool(tool);
        mouseDraw({QPointF(100, 60)});
        penDraw({QPointF(120, 60)});
    }
    EXPECT_TRUE(inks.isEmpty());
    EXPECT_EQ(page->handwriting().strokes.size(), 1);
    EXPECT_EQ(page->liveStrokeCount(), 0);
}

TEST_F(NotePageTest, MouseDrawsAsAPointerWithoutPressure)
{
    page->setTool(NoteTool::pen);
    page->setInkColor(kInkRed);
    // A mouse has no pressure, so the width is 2.28 and each point's pressure is 0.5. The first
    // point (60, 60) over the 600-pixel page gives (0.1, 0.1).
    mouseDraw(line({60, 60}, {300, 120}, 8));
    ASSERT_EQ(inks.size(), 1);
    const Handwriting &ink = inks.last();
    EXPECT_EQ(ink.space, "page");
    ASSERT_EQ(ink.strokes.size(), 1);
    const InkStroke &stroke = ink.strokes.first();
    EXPECT_EQ(stroke.colorValue, kInkRed);
    EXPECT_NEAR(stroke.width, 2.28, 1e-9);
    EXPECT_EQ(stroke.pointer, "finger");
    ASSERT_EQ(stroke.points.size(), 8);
    EXPECT_EQ(stroke.points.first(), (InkPoint{0.1, 0.1, 0.5}));
    EXPECT_EQ(page->handwriting(), ink);
    EXPECT_EQ(shownAt({180, 90}).rgb(), QColor::fromRgba(kInkRed).rgb());
}

TEST_F(NotePageTest, OnePenStrokeIsOneStrokeWhateverComesBackAsMouse)
{
    page->setTool(NoteTool::pen);
    // The page accepts the tablet events, so no mouse duplicates follow. The stroke is stored
    // once, as a stylus at the full-pressure width 2.32.
    penDraw(line({60, 60}, {300, 60}, 6), 1.0);
    ASSERT_EQ(inks.size(), 1);
    EXPECT_EQ(inks.last().strokes.size(), 1);
    const InkStroke &stroke = inks.last().strokes.first();
    EXPECT_EQ(stroke.pointer, "stylus");
    EXPECT_NEAR(stroke.width, 2.32, 1e-9);
    EXPECT_DOUBLE_EQ(stroke.points.last().pressure, 1.0);

    // The pen's eraser end draws with the tool in hand, as a stylus.
    penDraw(line({60, 160}, {300, 160}, 4), 0.5, QPointingDevice::PointerType::Eraser);
    // The eraser end adds a second stroke rather than erasing, because the tool in hand is the
    // pen.
    ASSERT_EQ(inks.size(), 2);
    EXPECT_EQ(inks.last().strokes.size(), 2);
    EXPECT_EQ(inks.last().strokes.last().pointer, "stylus");
}

TEST_F(NotePageTest, WithTheTextToolOnlyAStylusDrawsAndTheTextStillGetsIt)
{
    page->setTool(NoteTool::text);
    // With the text tool a mouse drag selects text and records no ink.
    mouseDraw(line({20, 30}, {200, 30}, 5));
    EXPECT_TRUE(inks.isEmpty());
    EXPECT_TRUE(page->textField()->textCursor().hasSelection()) << "the drag selects text";

    // The touch device is owned by the test and freed at its end.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *touch = device.get();
    QTest::touchEvent(window, touch).press(0, viewport()->mapTo(window, QPoint(40, 200)));
    QTest::touchEvent(window, touch).move(0, viewport()->mapTo(window, QPoint(140, 220)));
    QTest::touchEvent(window, touch).release(0, viewport()->mapTo(window, QPoint(140, 220)));
    drainEvents();
    EXPECT_TRUE(inks.isEmpty());

    page->setInkColor(kInkRed);
    penDraw(line({30, 60}, {200, 60}, 5), 0.5);
    ASSERT_EQ(inks.size(), 1);
    EXPECT_EQ(inks.last().strokes.last().colorValue, kInkRed);
    // Only the stylus draws, at the pen's width for pressure 0.5 (1.6 × 0.95 = 1.52). Its press
    // also moves the caret past the ten characters of "First line".
    EXPECT_NEAR(inks.last().strokes.last().width, 1.6 * 0.95, 1e-9) << "as the pen";
    EXPECT_GT(page->textField()->textCursor().position(), 10) << "the pen also placed the caret in the second line";
}

TEST_F(NotePageTest, AFingerDrawsNothingWhileAStylusIsDown)
{
    page->setTool(NoteTool::pen);
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *touch = device.get();
    const auto at = [this](QPointF p) { return viewport()->mapTo(window, p.toPoint()); };

    // The stylus goes down first, so the finger's whole drag before the stylus lifts is ignored
    // and only the stylus stroke is reported.
    tablet(QEvent::TabletPress, {50, 50}, 0.6);
    QTest::touchEvent(window, touch).press(1, at({300, 300}));
    QTest::touchEvent(window, touch).move(1, at({350, 320}));
    QTest::touchEvent(window, touch).release(1, at({350, 320}));
    tablet(QEvent::TabletMove, {150, 50}, 0.6);
    tablet(QEvent::TabletRelease, {150, 50}, 0);
    ASSERT_EQ(inks.size(), 1);
    EXPECT_EQ(inks.last().strokes.size(), 1);
    EXPECT_EQ(inks.last().strokes.last().pointer, "stylus");

    // A finger that is down first draws, and so does a stylus that comes after it.
    QTest::touchEvent(window, touch).press(2, at({300, 300}));
    penDraw(line({50, 100}, {150, 100}, 3), 0.6);
    QTest::touchEvent(window, touch).move(2, at({350, 320}));
    QTest::touchEvent(window, touch).release(2, at({350, 320}));
    // There are three reports: the first stylus stroke, then the second stylus stroke, which ends
    // before the finger lifts, then the finger's stroke. The last report holds all three strokes
    // in that order.
    ASSERT_EQ(inks.size(), 3);
    const QList<InkStroke> &strokes = inks.last().strokes;
    ASSERT_EQ(strokes.size(), 3);
    EXPECT_EQ(strokes[1].pointer, "stylus") << "stored in the order the pointers end";
    EXPECT_EQ(strokes[2].pointer, "finger");
}

TEST_F(NotePageTest, ThePageKeepsAtMostFourThousandPoints)
{
    // 3990 stored points plus a 10-point stroke make exactly 4000, which is kept.
    page->setInk(Handwriting{{strokeOf(3990, 0.5)}, QStringLiteral("page")});
    page->setTool(NoteTool::pen);
    mouseDraw(line({50, 50}, {250, 50}, 10));
    ASSERT_EQ(inks.size(), 1);
    EXPECT_EQ(inkPointCount(inks.last().strokes), 4000) << "exactly 4,000 is kept";

    page->undo();
    ASSERT_EQ(inks.size(), 2);
    // After undo back to 3990, an 11-point stroke would make 4001, so it is dropped with no report
    // and no stroke left live.
    mouseDraw(line({50, 50}, {250, 50}, 11));
    EXPECT_EQ(inks.size(), 2) << "one more point is dropped, without a word";
    EXPECT_EQ(inkPointCount(page->handwriting().strokes), 3990);
    EXPECT_EQ(page->liveStrokeCount(), 0);
}

TEST_F(NotePageTest, PadInkShowsIn220PixelUnitsUntilTheFirstNewStroke)
{
    const InkStroke old{0xFF000000, 3, QStringLiteral("finger"), {{0.2, 0.5, 0.5}, {0.6, 0.5, 0.5}}};
    page->setInk(Handwriting{{old}, QStringLiteral("pad")});
    // Pad strokes place y in 220-pixel units, so y 0.5 shows at 110 pixels. x from 0.2 to 0.6 of
    // 600 covers 120 to 360, so (240, 110) is ink and (240, 300) is not.
    EXPECT_TRUE(isInk(shownAt({240, 110})));
    EXPECT_FALSE(isInk(shownAt({240, 300})));

    page->setTool(NoteTool::eraser);
    // The eraser passes far from the pad stroke yet still reports once, and the ink keeps its pad
    // space and its stroke.
    mouseDraw(line({500, 400}, {550, 450}, 3));
    ASSERT_EQ(inks.size(), 1);
    EXPECT_EQ(inks.last().space, "pad") << "erasing does not convert";
    EXPECT_EQ(inks.last().strokes.size(), 1);

    page->setTool(NoteTool::pen);
    mouseDraw(line({50, 300}, {200, 300}, 3));
    ASSERT_EQ(inks.size(), 2);
    EXPECT_EQ(inks.last().space, "page");
    // The first new stroke converts the pad ink into page units, y 0.5 × 220 / 600, so the old
    // stroke still shows at the same place.
    EXPECT_DOUBLE_EQ(inks.last().strokes.first().points.first().y, 0.5 * 220 / 600);
    EXPECT_TRUE(isInk(shownAt({240, 110}))) << "where it was";
}

TEST_F(NotePageTest, HighlighterIsWideAndTranslucentAndCoversItsCrossingsOnce)
{
    page->setTool(NoteTool::highlighter);
    page->setInkColor(0xFF000000);
    // Over blank page: across, down and back across its own path.
    mouseDraw({{300, 250}, {500, 250}, {400, 200}, {400, 300}});
    ASSERT_EQ(inks.size(), 1);
    EXPECT_EQ(inks.last().strokes.last().colorValue, 0x66FFCC00);
    EXPECT_DOUBLE_EQ(inks.last().strokes.last().width, 16);
    // The path crosses (400, 250) twice yet shows the same colour as the once-covered (460, 250),
    // so one stroke's overlaps are not blended twice. (460, 350) lies off the stroke.
    EXPECT_EQ(shownAt({400, 250}), shownAt({460, 250})) << "the crossing is not darker";
    EXPECT_NE(shownAt({460, 250}), shownAt({460, 350}));

    page->setInkColor(kInkRed);
    mouseDraw(line({50, 400}, {200, 400}, 3));
    // Under the highlighter, a red ink keeps its low three bytes and only its leading byte
    // changes.
    EXPECT_EQ(inks.last().strokes.last().colorValue, 0x66B00020);
}

TEST_F(NotePageTest, TheEraserTakesWholeStrokesItComesNear)
{
    window->resize(900, 500); // a view wider than the ink's page: the ink's pixels count
    drainEvents();
    // The first stroke from (150, 150), the second 300 lower, on the 600-pixel ink page.
    page->setInk(Handwriting{{InkStroke{0xFF000000, 2, "finger", {{0.25, 0.25, 0.5}, {0.5, 0.25, 0.5}}},
                              InkStroke{0xFF000000, 2, "finger", {{0.25, 0.75, 0.5}, {0.5, 0.75, 0.5}}}},
                             QStringLiteral("page")});
    page->setTool(NoteTool::eraser);
    mouseDraw({{110, 172}, {130, 172}}); // 22 below the first stroke's start, 20 left of it
    ASSERT_EQ(inks.size(), 1);
    // A pass 22 below touches nothing yet still reports once. At 21.9 it takes the first stroke,
    // leaving the one at y 0.75.
    EXPECT_EQ(inks.last().strokes.size(), 2);
    mouseDraw({{110, 171.9}, {130, 171.9}});
    ASSERT_EQ(inks.size(), 2);
    ASSERT_EQ(inks.last().strokes.size(), 1);
    EXPECT_DOUBLE_EQ(inks.last().strokes.first().points.first().y, 0.75);
}

// Ink drawn beside the reader showed 2.4 times larger in the full editor: positions followed
// each view's width. Ink lies on one page width in every view, so it keeps its place and size;
// a wider view draws further right, a narrower one shows the left part.
TEST_F(NotePageTest, InkKeepsItsPlaceAndSizeWhateverTheViewsWidth)
{
    page->setTool(NoteTool::pen);
    mouseDraw(line({60, 60}, {300, 120}, 8));
    ASSERT_EQ(inks.size(), 1);
    EXPECT_EQ(inks.last().strokes.first().points.first(), (InkPoint{0.1, 0.1, 0.5}));
    // At each width the stroke keeps its pixels: it stays at (180, 90) and is absent where a
    // width-scaled position would put it.
    for (const int width : {1440, 300, 600}) {
        SCOPED_TRACE(width);
        window->resize(width, 500);
        drainEvents();
        ASSERT_EQ(page->canvas()->width(), width);
        EXPECT_TRUE(isInk(shownAt({180, 90}))) << "where it was drawn";
        EXPECT_FALSE(isInk(shownAt({180 * 1.5, 90 * 1.5}))) << "not moved with the view's width";
    }
    window->resize(1440, 500);
    drainEvents();
    mouseDraw(line({900, 300}, {1500, 300}, 4)); // past the view's right edge
    ASSERT_EQ(inks.size(), 2);
    // At 1440 wide, x 900 / 600 = 1.5. The end at 1500 is held to the view's right edge, 1440 /
    // 600 = 2.4.
    EXPECT_DOUBLE_EQ(inks.last().strokes.last().points.first().x, 1.5);
    EXPECT_DOUBLE_EQ(inks.last().strokes.last().points.last().x, 2.4) << "held to the view";
    EXPECT_TRUE(isInk(shownAt({1200, 300})));
}

TEST_F(NotePageTest, UndoRemovesTheLastStrokeOnly)
{
    page->undo();
    EXPECT_TRUE(inks.isEmpty()) << "nothing to undo, nothing said";
    page->setTool(NoteTool::pen);
    mouseDraw(line({50, 50}, {250, 50}, 3));
    mouseDraw(line({50, 150}, {250, 150}, 4));
    // Undo drops only the later four-point stroke and reports a third change, while the first
    // stroke stays drawn.
    page->undo();
    ASSERT_EQ(inks.size(), 3);
    ASSERT_EQ(inks.last().strokes.size(), 1);
    EXPECT_EQ(inks.last().strokes.first().points.size(), 3);
    EXPECT_FALSE(isInk(shownAt({150, 150})));
    EXPECT_TRUE(isInk(shownAt({150, 50})));
}

TEST_F(NotePageTest, TheHostsNewInkWaitsForTheStrokeInProgress)
{
    page->setTool(NoteTool::pen);
    mouse(QEvent::MouseButtonPress, {50, 50});
    mouse(QEvent::MouseMove, {100, 50});
    // Ink set mid-stroke is not applied while the stroke is in progress, and the finished stroke
    // is added to the page's own ink. With no stroke in progress, setInk applies at once.
    page->setInk(Handwriting{{strokeOf(5, 0.5)}, QStringLiteral("page")});
    mouse(QEvent::MouseMove, {150, 50});
    mouse(QEvent::MouseButtonRelease, {150, 50});
    ASSERT_EQ(inks.size(), 1);
    EXPECT_EQ(inks.last().strokes.size(), 1) << "the stroke ended on the page's own ink";

    page->setInk(Handwriting{{strokeOf(5, 0.5), strokeOf(3, 0.6)}, QStringLiteral("page")});
    EXPECT_EQ(page->handwriting().strokes.size(), 2);
}

TEST_F(NotePageTest, PageGrowsWithTextInkAndPhotos)
{
    const int view = page->viewport()->height();
    // An empty page is as tall as the view and as wide as the 600-pixel window.
    EXPECT_EQ(page->canvas()->height(), view);
    EXPECT_EQ(page->canvas()->width(), 600);

    controller->setValue(QString("line\n").repeated(19) + "end", TextSelection::collapsed(0));
    // Twenty lines give 18 × 1.6 × 20 + 96 = 672.
    EXPECT_EQ(page->canvas()->height(), int(std::ceil(18 * 1.6 * 20 + 96)));

    page->setInk(Handwriting{{strokeOf(2, 2.0)}, QStringLiteral("page")});
    // A stroke at y 2.0 page widths reaches 1200 pixels, and the page adds 48 below it.
    EXPECT_EQ(page->canvas()->height(), 2.0 * 600 + 48);

    page->setPhotos({NotePhoto{"p", 0.1, 2.5, 0.5, 0.5, QString()}});
    // The photo's bottom is at 2.5 + 0.5 = 3.0 page widths, so the height is 1800 + 48.
    EXPECT_EQ(page->canvas()->height(), 3.0 * 600 + 48);
    EXPECT_EQ(page->textField()->geometry(), page->canvas()->rect()) << "the text fills the page";
}

TEST_F(NotePageTest, TheCaretStaysInView)
{
    page->textField()->setFocus();
    QTest::keyClick(page->textField(), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(page->textField(), Qt::Key_Return);
        QTest::keyClicks(page->textField(), "more");
    }
    drainEvents();
    const QScrollBar *bar = page->verticalScrollBar();
    // Thirty new lines push the caret below the view. The page scrolls so the caret's bottom stays
    // at least 72 pixels above the view's bottom.
    EXPECT_GT(bar->value(), 0);
    const QRect caret = page->textField()->cursorRect();
    const int caretOnView = caret.bottom() - bar->value();
    EXPECT_LE(caretOnView + 72, page->viewport()->height());

    // With an on-screen keyboard over the window's bottom, the caret's line rises above it.
    KeyboardScope::provide(window, {true, 200});
    // Jumping home and back to the end makes the page scroll again with the keyboard in place.
    QTest::keyClick(page->textField(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(page->textField(), Qt::Key_End, Qt::ControlModifier);
    drainEvents(200);
    const double caretBottom = 18 * 1.6 * 32 + 16;
    EXPECT_GE(bar->value() + page->viewport()->height(), caretBottom - 32);
}

TEST_F(NotePageTest, DefaultInkFollowsTheTheme)
{
    page->setTool(NoteTool::pen);
    page->setInkColor(0xFF2C2C2C);
    mouseDraw(line({50, 300}, {300, 300}, 6));
    // The stored value 0xFF2C2C2C is drawn black at first and as 0xFFECEDEA once the dark theme is
    // applied.
    EXPECT_EQ(shownAt({150, 300}).rgb(), QColor(Qt::black).rgb());
    ThemeApplier::apply(window, AppTheme::darkTheme());
    drainEvents();
    EXPECT_EQ(shownAt({150, 300}).rgb(), QColor::fromRgba(0xFFECEDEA).rgb());
    EXPECT_EQ(page->handwriting().strokes.last().colorValue, 0xFF2C2C2C) << "stored as chosen";
}
