// The workspace: where the panes go as the window and the keyboard change, the bar's buttons,
// and a note pane that keeps its state through a change of layout.

#include "app/widgets/keyboard_scope.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/reading/reading_workspace.h"
#include "tests/app/widgets/reading/reading_fixture.h"

#include <QLabel>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;
using namespace std::chrono_literals;

namespace {

// Adds a workspace with a plain label as the Bible pane and counters for the bar's two actions.
class ReadingWorkspaceTest : public ReadingTest {
protected:
    // A workspace filling the window, with a plain Bible pane and the given note pane.
    ReadingWorkspace *makeWorkspace(QWidget *notes, bool bibleVisible = true)
    {
        auto *bibleText = new QLabel("In the beginning God created the heavens and the earth.");
        bibleText->setObjectName("test-bible");
        ReadingWorkspace::Actions actions;
        // The workspace's toggle only calls this action. The Bible is shown or hidden here, so the
        // test counts on that to see a change.
        actions.onToggleBible = [this] {
            ++toggles;
            workspace->setBibleVisible(!workspace->bibleVisible());
        };
        actions.onClose = [this] { ++closes; };
        workspace = new ReadingWorkspace(bibleText, notes, bibleVisible,
                                         {"Hide the Bible", "Show the Bible", "Close note", "Notes"}, actions, window);
        window->layout()->addWidget(workspace);
        workspace->show();
        drainEvents();
        return workspace;
    }

    void resizeTo(int width, int height)
    {
        window->resize(width, height);
        drainEvents();
    }

    // A missing or hidden widget gives an empty rect, so a row can write {} for "not shown".
    QRect geometryOf(const char *key) const
    {
        auto *widget = workspace->findChild<QWidget *>(key);
        return widget && widget->isVisible() ? widget->geometry() : QRect();
    }

    ReadingWorkspace *workspace = nullptr;
    int toggles = 0;
    int closes = 0;
};

} // namespace

TEST_F(ReadingWorkspaceTest, PanesFollowTheWindowAndTheKeyboard)
{
    struct Row {
        const char *name;
        int width;
        int height;
        bool keyboard;
        bool sideBySide;
        QRect bible; // empty: not shown
        QRect bar;
        QRect notes;
    };
    // Side by side at 600: the Bible is ⌊599 × 5 / 11⌋ = 272 wide, column 272 is the divider, and
    // the note column starts at 273 and is 327 wide. The 32-high bar tops that column, leaving 180
    // for the note. Stacked at 599 × 800 the Bible is ⌊768 × 5 / 11⌋ = 349 high, the bar sits at
    // 349, and the note gets the last 419. With a keyboard and side by side, the bar is gone and
    // the note takes the full 180.
    const Row rows[] = {
        {"600 x 212: side by side, 5 : 6", 600, 212, false, true, {0, 0, 272, 212}, {273, 0, 327, 32}, {273, 32, 327, 180}},
        {"599 wide: stacked", 599, 800, false, false, {0, 0, 599, 349}, {0, 349, 599, 32}, {0, 381, 599, 419}},
        {"600 x 211: stacked", 600, 211, false, false, {0, 0, 600, 81}, {0, 81, 600, 32}, {0, 113, 600, 98}},
        {"600 x 180, keyboard: side by side without the bar", 600, 180, true, true, {0, 0, 272, 180}, {},
         {273, 0, 327, 180}},
        {"keyboard at 300: the Bible 88 high", 500, 300, true, false, {0, 0, 500, 88}, {0, 88, 500, 32}, {0, 120, 500, 180}},
        {"keyboard at 280: no Bible, the bar stays", 500, 280, true, false, {}, {0, 0, 500, 32}, {0, 32, 500, 248}},
        {"keyboard at 200: neither Bible nor bar", 500, 200, true, false, {}, {}, {0, 0, 500, 200}},
    };
    openPane();
    makeWorkspace(pane);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The keyboard is set before the resize so that the layout pass after it sees both.
        KeyboardScope::provide(window, {row.keyboard, row.keyboard ? 300.0 : 0.0});
        resizeTo(row.width, row.height);
        // Stops the row if the window did not reach the workspace, since every rect below assumes
        // the full size.
        ASSERT_EQ(workspace->size(), QSize(row.width, row.height));
        EXPECT_EQ(workspace->isSideBySide(), row.sideBySide);
        EXPECT_EQ(geometryOf("readingBiblePane"), row.bible);
        EXPECT_EQ(workspace->findChild<QWidget *>("readingBiblePane")->isVisible(), !row.bible.isEmpty());
        EXPECT_EQ(geometryOf("readingBibleToggle").isEmpty(), row.bar.isEmpty());
        if (!row.bar.isEmpty()) {
            // The bar's own rect is the toggle button's parent.
            EXPECT_EQ(workspace->findChild<QToolButton *>("readingBibleToggle")->parentWidget()->geometry(), row.bar);
        }
        EXPECT_EQ(geometryOf("readingNotesPane"), row.notes);
    }
}

TEST_F(ReadingWorkspaceTest, TheBarTogglesTheBibleAndClosesTheNote)
{
    openPane();
    makeWorkspace(pane);
    auto *toggle = workspace->findChild<QToolButton *>("readingBibleToggle");
    auto *close = workspace->findChild<QToolButton *>("readingNoteClose");
    ASSERT_TRUE(toggle && close);
    EXPECT_EQ(toggle->toolTip(), "Hide the Bible");
    EXPECT_EQ(close->toolTip(), "Close note");
    // The toggle is at least 44 wide and exactly as high as the 32-high bar.
    EXPECT_GE(toggle->width(), 44);
    EXPECT_EQ(toggle->height(), 32);

    // The toggle is checked in a side-by-side size and in a stacked size.
    for (const QSize size : {QSize(1000, 700), QSize(500, 700)}) {
        SCOPED_TRACE(size.width());
        resizeTo(size.width(), size.height());
        QTest::mouseClick(toggle, Qt::LeftButton);
        drainEvents();
        EXPECT_FALSE(workspace->findChild<QWidget *>("readingBiblePane")->isVisible());
        EXPECT_EQ(toggle->toolTip(), "Show the Bible");
        // The bar and the note take the whole workspace.
        EXPECT_EQ(geometryOf("readingNotesPane"), QRect(0, 32, size.width(), size.height() - 32));
        QTest::mouseClick(toggle, Qt::LeftButton);
        drainEvents();
        EXPECT_TRUE(workspace->findChild<QWidget *>("readingBiblePane")->isVisible());
    }
    // Two presses in each of the two sizes.
    EXPECT_EQ(toggles, 4);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

// The same pane moves between the layouts: typed text, undo, ink and tool stay.
TEST_F(ReadingWorkspaceTest, ASwitchOfLayoutKeepsTheNotePaneAsItIs)
{
    openPane();
    makeWorkspace(pane);
    resizeTo(1000, 700);
    ASSERT_TRUE(workspace->isSideBySide());
    type("First words");
    QTest::mouseClick(pane->findChild<QToolButton *>("note-highlighter"), Qt::LeftButton);
    // The page pointer is kept so the test can show that the same page object survives the switch.
    NotePage *page = pane->page();

    resizeTo(500, 700);
    ASSERT_FALSE(workspace->isSideBySide());
    EXPECT_EQ(pane->page(), page);
    EXPECT_EQ(pane->parentWidget(), workspace->findChild<QWidget *>("readingNotesPane"));
    EXPECT_EQ(pane->controller()->text(), "First words");
    EXPECT_EQ(pane->tool(), NoteTool::highlighter);
    EXPECT_TRUE(pane->findChild<QToolButton *>("note-highlighter")->isChecked());
    // Undo only changes the text if the field kept its history through the move.
    field()->undo();
    EXPECT_NE(pane->controller()->text(), "First words") << "the undo history came along";
    field()->redo();
    EXPECT_EQ(pane->controller()->text(), "First words");

    resizeTo(1000, 700);
    EXPECT_EQ(pane->controller()->text(), "First words");
    // The pane was opened without a note, so passing its one-second timer should add exactly one
    // note holding the typed text.
    clock.advance(1s);
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().content, "First words");
}
