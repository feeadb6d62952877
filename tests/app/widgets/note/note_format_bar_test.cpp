/*
 * Drives the note format bar through its setters and mouse clicks, and checks what it shows and
 * what it reports. make() wires every action of the bar to a recorder in the fixture: tool and
 * colour choices are pushed onto vectors and the other buttons bump counters. Each test clicks a
 * child found by its object name and then reads those recorders. The colour dot opens a modal
 * sheet of colour choices, and the tests read the dot's centre pixels, which choice the sheet
 * marks, and what closing the sheet reports.
 */
#include "app/l10n/app_copy_scope.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/note/note_color_dot.h"
#include "app/widgets/note/note_color_sheet.h"
#include "app/widgets/note/note_format_bar.h"
#include "app/widgets/note/note_style_button.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Blue must be one of NoteColorSheet::kColors, since the test clicks choice(blue) and expects it
// reported.
constexpr qint64 red = 0xFFB00020;
constexpr qint64 blue = 0xFF1565C0;

class NoteFormatBarTest : public KitTest {
protected:
    // English copy is provided before the bar is built, so tooltips and labels compare against the
    // English strings below. Each action only records into the fixture and never changes the bar.
    // The bar sits above a stretch that takes the rest of the window, so its own height is what
    // the compact test reads.
    void make(const NoteStyle &style, NoteTool tool = NoteTool::text, bool compact = false)
    {
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        NoteFormatBar::Actions actions;
        actions.onTool = [this](NoteTool t) { tools.push_back(t); };
        actions.onColor = [this](std::optional<qint64> c) { colors.push_back(c); };
        actions.onUnderline = [this] { ++underlines; };
        actions.onPhoto = [this] { ++photos; };
        actions.onUndo = [this] { ++undos; };
        bar = new NoteFormatBar(style, tool, compact, actions, window);
        auto *column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(bar);
        column->addStretch(1);
        drainEvents();
    }

    QToolButton *button(const char *key) const { return bar->findChild<QToolButton *>(key); }
    NoteStyleButton *dot() const { return bar->findChild<NoteStyleButton *>("note-style"); }
    // Samples the dot's grabbed image on its middle row, dx pixels right of the centre. A filled
    // dot matches the colour at dx 0 and at dx 8, while an empty ring differs at 8.
    QColor dotPixel(int dx) const
    {
        const QImage image = dot()->grab().toImage();
        return image.pixelColor(image.width() / 2 + dx, image.height() / 2);
    }
    ModalOverlay *sheet() const { return find<ModalOverlay>("modal-sheet"); }
    NoteColorDot *choice(qint64 color) const
    {
        // Object names carry the colour as eight lowercase hex digits, zero-padded, so each
        // palette entry maps to one child name.
        return find<NoteColorDot>(QStringLiteral("note-color-%1").arg(color, 8, 16, QChar('0')));
    }

    NoteFormatBar *bar = nullptr;
    std::vector<NoteTool> tools;
    std::vector<std::optional<qint64>> colors;
    int underlines = 0;
    int photos = 0;
    int undos = 0;
};

} // namespace

TEST_F(NoteFormatBarTest, ToolButtonsShowTheHostsToolAndReportChoices)
{
    // The host's tool is the pen, so only the pen button starts checked.
    make({}, NoteTool::pen);
    const struct {
        const char *key;
        NoteTool tool;
        const char *tooltip;
    } cells[] = {
        {"note-keyboard", NoteTool::text, "Type"},
        {"note-pen", NoteTool::pen, "Pen"},
        {"note-highlighter", NoteTool::highlighter, "Highlighter"},
        {"note-eraser", NoteTool::eraser, "Eraser"},
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(button(c.key), nullptr);
        EXPECT_EQ(button(c.key)->toolTip(), c.tooltip);
        EXPECT_EQ(button(c.key)->isChecked(), c.tool == NoteTool::pen);
        QTest::mouseClick(button(c.key), Qt::LeftButton);
        EXPECT_EQ(tools.back(), c.tool);
        // A click only reports the tool. The checked state stays on the pen until the host calls
        // setTool, which then moves the check.
        EXPECT_EQ(button(c.key)->isChecked(), c.tool == NoteTool::pen) << "the host decides";
    }
    bar->setTool(NoteTool::eraser);
    EXPECT_TRUE(button("note-eraser")->isChecked());
    EXPECT_FALSE(button("note-pen")->isChecked());

    // These three buttons only count clicks, and each is clicked once, so each counter reads 1.
    QTest::mouseClick(button("note-photo"), Qt::LeftButton);
    QTest::mouseClick(button("note-undo-ink"), Qt::LeftButton);
    QTest::mouseClick(button("note-underline"), Qt::LeftButton);
    EXPECT_EQ(photos, 1);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(underlines, 1);
    EXPECT_EQ(button("note-undo-ink")->toolTip(), "Undo stroke");
    EXPECT_EQ(dot()->toolTip(), "Verse color");
}

TEST_F(NoteFormatBarTest, UnderlineIsSelectedExactlyWhileTheTypingStyleUnderlines)
{
    make({});
    // Covers all four combinations of underline and colour. The colour has no bearing on the
    // underline button, and the photo button never shows checked.
    for (const NoteStyle &style : {NoteStyle{true, std::nullopt}, NoteStyle{false, red}, NoteStyle{true, red}, NoteStyle{}}) {
        bar->setStyle(style);
        EXPECT_EQ(button("note-underline")->isChecked(), style.underline);
        EXPECT_FALSE(button("note-photo")->isChecked());
    }
}

TEST_F(NoteFormatBarTest, TypingColourFillsTheDotAndIsMarkedInTheSheet)
{
    make({false, red});
    EXPECT_EQ(dotPixel(0).rgb(), QColor::fromRgba(red).rgb());
    EXPECT_EQ(dotPixel(8).rgb(), QColor::fromRgba(red).rgb());

    // Opening the sheet marks exactly the typing colour among the palette entries.
    QTest::mouseClick(dot(), Qt::LeftButton);
    ASSERT_NE(sheet(), nullptr);
    for (const qint64 color : NoteColorSheet::kColors) {
        ASSERT_NE(choice(color), nullptr);
        EXPECT_EQ(choice(color)->isSelected(), color == red);
    }
    // Choosing blue reports it once and closes the sheet.
    QTest::mouseClick(choice(blue), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(colors, std::vector<std::optional<qint64>>{blue});
    // The sheet only disappears once pending deletions run, so sheet() is checked after
    // flushDeletes.
    flushDeletes();
    EXPECT_EQ(sheet(), nullptr);

    // Without a typing colour: an empty ring with the palette icon, and no choice marked.
    bar->setStyle({});
    EXPECT_NE(dotPixel(8).rgb(), QColor::fromRgba(red).rgb());
    QTest::mouseClick(dot(), Qt::LeftButton);
    for (const qint64 color : NoteColorSheet::kColors)
        EXPECT_FALSE(choice(color)->isSelected());
}

// Clear reports std::nullopt, which differs from reporting nothing. Escape closes the sheet
// without any callback, so the recorder keeps its single entry.
TEST_F(NoteFormatBarTest, ClearAnswersNoneAndClosingOtherwiseAnswersNothing)
{
    make({false, red});
    QTest::mouseClick(dot(), Qt::LeftButton);
    auto *clear = find<QPushButton>("note-color-clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(), "Clear text color");
    QTest::mouseClick(clear, Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(colors, std::vector<std::optional<qint64>>{std::nullopt});

    QTest::mouseClick(dot(), Qt::LeftButton);
    QTest::keyClick(sheet(), Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(colors.size(), 1u);
}

TEST_F(NoteFormatBarTest, CompactBarIsFortyHighAndKeysItsRow)
{
    // In compact mode the bar is 40 high and its row sits in a scroll area named
    // note-format-compact. Leaving compact mode removes that area and makes the bar 48 high.
    make({}, NoteTool::text, true);
    EXPECT_EQ(bar->height(), 40);
    EXPECT_NE(bar->findChild<QScrollArea *>("note-format-compact"), nullptr);
    bar->setCompact(false);
    drainEvents();
    EXPECT_EQ(bar->height(), 48);
    EXPECT_EQ(bar->findChild<QScrollArea *>("note-format-compact"), nullptr);
}
