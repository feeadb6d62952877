// The workspace beside the chapter text, side by side at 1280 x 800 and stacked at 500 x 800, with a note holding text,
// ink and two linked verses, in light and dark; stacked with a keyboard up; a failed save.
// Saved when OSTREL_SCREENSHOTS names a folder; the checks hold either way.

#include "app/widgets/chapter_text/bible_chapter_text.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/reading/reading_workspace.h"
#include "tests/app/widgets/reading/reading_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/screenshots.h"

#include <QScrollArea>
#include <QtMath>

using namespace ostrel;
using namespace ostrel::test;
using namespace std::chrono_literals;

namespace {

// Adds a full reading workspace, holding real chapter text and an inked note, to the shared
// reading fixture.
class ReadingScreenshotTest : public ReadingTest {
protected:
    // The reader's chapter text of Genesis 1 from the shipped data.
    QWidget *biblePane()
    {
        const Chapter chapter = runTask(bible.loadChapter("gen", 1));
        // Chapter text at size 18 with no verse colour and no verse matching the second callback.
        auto *text = new BibleChapterText(
            chapter.verses, 18, [](const QString &) { return std::optional<QColor>(); },
            [](const QString &) { return false; }, {}, {}, true, std::nullopt, false);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // A resizable widget lets the text's width follow the scroll area, so the text wraps to
        // each layout's Bible width.
        scroll->setWidgetResizable(true);
        scroll->setWidget(text);
        return scroll;
    }

    // A workspace with a note of text, ink and two linked verses, in the theme.
    void build(bool dark)
    {
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        // The text mixes Latin and Korean lines. The spans below mark parts of it in bold and in a
        // colour.
        Note note = Note::create("Psalm 23 study\nThe Lord is my shepherd; I shall not want.\n"
                                 "He makes me lie down in green pastures.\n주는 나의 목자시니 내게 부족함이 없으리로다",
                                 "Psalm 23 study", {.linkedVerses = QList<VerseReference>{kGen1_1, kJhn3_16}});
        note.spans = {NoteSpan{15, 41, true, std::nullopt, std::nullopt}, NoteSpan{42, 56, false, 0xFFB00020, std::nullopt}};
        // The note is stored in the profile before the pane opens with it.
        runTask(profiles.addNote(note));
        openPane(note);
        delete workspace;
        // The Bible is shown at first, and the labels are given in the order hide, show, close and
        // notes.
        workspace = new ReadingWorkspace(biblePane(), pane, true,
                                         {"Hide the Bible", "Show the Bible", "Close note", "Notes"}, {}, window);
        window->layout()->addWidget(workspace);
        workspace->show();
        window->resize(1280, 800);
        drainEvents();

        // With the pen chosen, the fixture draws two strokes: an ellipse of 25 points centred at
        // (330, 210) with radii 60 and 28, whose last point meets the first at angle 2π, and then
        // a wavy line. Choosing the keyboard tool afterwards ends pen input before the
        // screenshots.
        click("note-pen");
        QList<QPointF> circle;
        for (int i = 0; i <= 24; ++i)
            circle.append(QPointF(330 + 60 * qCos(i * M_PI / 12), 210 + 28 * qSin(i * M_PI / 12)));
        draw(circle);
        draw({{20, 270}, {120, 262}, {220, 274}, {320, 262}, {420, 270}});
        click("note-keyboard");
        field()->clearFocus();
        drainEvents(20);
    }

    void shoot(int width, int height, const QString &name)
    {
        window->resize(width, height);
        drainEvents(20);
        EXPECT_TRUE(pane->findChild<QWidget *>("note-linked-1")->isVisible());
        saveScreenshot(window, name);
    }

    ReadingWorkspace *workspace = nullptr;
};

} // namespace

TEST_F(ReadingScreenshotTest, SideBySideAndStackedInLightAndDark)
{
    // Each pass builds a new pane and workspace. Deleting the note at the end means the next theme
    // starts from one stored note.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        build(dark);
        const QString theme = dark ? "dark" : "light";
        shoot(1280, 800, "reading_side_by_side_" + theme);
        EXPECT_TRUE(workspace->isSideBySide());
        shoot(500, 800, "reading_stacked_" + theme);
        EXPECT_FALSE(workspace->isSideBySide());
        // Both drawn strokes survive the two changes of layout.
        ASSERT_EQ(pane->page()->handwriting().strokes.size(), 2);
        runTask(profiles.deleteNote(pane->note()->id));
    }
}

TEST_F(ReadingScreenshotTest, StackedWithAKeyboardAndAFailedSave)
{
    build(false);
    // A 300-high keyboard at 500 × 300 gives the stacked layout with an 88-high Bible, where the
    // compact format bar is expected.
    KeyboardScope::provide(window, {true, 300});
    window->resize(500, 300);
    drainEvents(20);
    EXPECT_TRUE(pane->findChild<QWidget *>("note-format-compact"));
    saveScreenshot(window, "reading_stacked_keyboard_light");
    KeyboardScope::provide(window, {false, 0});

    {
        // The save only runs when the clock passes the pane's one-second timer, so typing and
        // advancing must both happen while the size limit is in scope. The brace then lifts the
        // limit before the resize.
        FileSizeLimit limit(64);
        type(" Amen.");
        clock.advance(1s);
        settle();
    }
    window->resize(500, 800);
    drainEvents(20);
    EXPECT_TRUE(pane->findChild<QWidget *>("note-save-failed")->isVisible());
    saveScreenshot(window, "reading_save_failed_light");
}
