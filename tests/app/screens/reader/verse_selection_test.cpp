// The verse selection without widgets: the order of the selection, the actions on the profile
// with their messages, and the keyboard's verse cursor.

#include "app/screens/reader/verse_selection.h"
#include "tests/app/screens/reader/session_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Builds a reference to a verse of Genesis 1, the chapter every session in these tests starts on.
VerseReference verseOfGen1(const QString &verse)
{
    return {"gen", 1, verse};
}

} // namespace

// Each test gets a session that has already loaded Genesis 1. On it sits a selection, plus a spy
// on the selection's messages.
class SelectionTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        session = started(inputs("gen", 1));
        // The copy is fixed to English so the messages can be compared as English strings.
        selection = std::make_unique<VerseSelection>(session.get(), [] { return AppCopy(UiLanguage::en); });
        messages = std::make_unique<QSignalSpy>(selection.get(), &VerseSelection::message);
    }

    // Teardown runs in reverse order of creation. The selection goes before the session it was
    // handed a raw pointer to, and the base teardown then waits out any profile save.
    void TearDown() override
    {
        messages.reset();
        selection.reset();
        session.reset();
        SessionTest::TearDown();
    }

    // Gives the first argument of the latest message signal, or an empty string when nothing has
    // been said.
    QString lastMessage() const { return messages->isEmpty() ? QString() : messages->last().first().toString(); }

    // Toggles each number in turn, so a number already selected is dropped rather than added
    // twice.
    void select(const QStringList &numbers)
    {
        for (const QString &number : numbers)
            selection->toggle(number);
    }

    // Profile writes from bookmarking and colouring are saved asynchronously, so checks on stored
    // data wait until no save is under way.
    void settle()
    {
        ASSERT_TRUE(waitUntil([this] { return profiles.saveState().status != SaveState::Status::saving; }));
        drainEvents();
    }

    std::unique_ptr<ReaderSession> session;
    std::unique_ptr<VerseSelection> selection;
    std::unique_ptr<QSignalSpy> messages;
};

TEST_F(SelectionTest, KeepsTheOrderOfSelectingAndCopiesInVerseOrder)
{
    QSignalSpy changed(selection.get(), &VerseSelection::changed);
    select({"5", "3"});
    EXPECT_EQ(selection->numbers(), QStringList({"5", "3"}));
    EXPECT_EQ(changed.count(), 2);
    // The changed signal carries only the verses whose state changed: toggling "3" sends {"3"},
    // not the whole selection.
    EXPECT_EQ(changed.last().first().toStringList(), QStringList({"3"}));
    selection->copyVerses();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    // Two verse lines and one reference line, in verse order even though 5 was picked before 3.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("3 God said"));
    EXPECT_TRUE(lines[1].startsWith("5 God called the light"));
    // The reference runs from the lowest selected verse to the highest, here 3 to 5.
    EXPECT_EQ(lines[2], "\u2014 Genesis 1:3-5");
    EXPECT_EQ(lastMessage(), "\u2014 Genesis 1:3-5 copied");
    EXPECT_TRUE(selection->isEmpty());
    // Copying clears the selection and reports both cleared verses in one signal, in selection
    // order.
    EXPECT_EQ(changed.last().first().toStringList(), QStringList({"5", "3"}));

    // Nothing selected: nothing to copy and nothing said.
    QGuiApplication::clipboard()->setText("kept");
    selection->copyVerses();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    // The count is still the one message from the earlier copy.
    EXPECT_EQ(messages->count(), 1);
}

TEST_F(SelectionTest, BookmarksAndColoursTheSelectedVersesAndSaysHowMany)
{
    // Verse 1 carries a bookmark beforehand, so only part of the selection is bookmarked and the
    // action adds rather than removes.
    runTask(profiles.addBookmark(verseOfGen1("1")));
    select({"1", "2"});
    EXPECT_FALSE(selection->allBookmarked());
    selection->bookmark();
    // The message counts both selected verses even though verse 1 was already bookmarked. Its
    // bookmark count of 1 below shows no duplicate was stored.
    EXPECT_EQ(lastMessage(), "Bookmarked 2 verses");
    settle();
    EXPECT_EQ(profiles.bookmarksOf(verseOfGen1("1")).size(), 1);
    EXPECT_EQ(profiles.bookmarksOf(verseOfGen1("2")).size(), 1);

    select({"2", "1"});
    // Every selected verse now has a bookmark, so the same action removes them.
    EXPECT_TRUE(selection->allBookmarked());
    selection->bookmark();
    EXPECT_EQ(lastMessage(), "Removed 2 bookmarks");
    settle();
    EXPECT_FALSE(profiles.isBookmarked(verseOfGen1("1")));

    select({"4", "7"});
    selection->applyColor(HighlightColor::green);
    EXPECT_EQ(lastMessage(), "Colored 2 verses");
    settle();
    EXPECT_EQ(profiles.getUnderline(verseOfGen1("7"))->color, HighlightColor::green);
    select({"7"});
    // The count is taken just before the removal, so any message from it would show as a
    // difference.
    const int said = int(messages->count());
    selection->removeColors();
    settle();
    EXPECT_EQ(messages->count(), said); // removing says nothing
    EXPECT_FALSE(profiles.getUnderline(verseOfGen1("7")).has_value());
    EXPECT_TRUE(profiles.getUnderline(verseOfGen1("4")).has_value());
}

TEST_F(SelectionTest, TakesTheVersesForTheNoteInChapterOrderLinkingTheFirst)
{
    // With nothing selected there is nothing to take, and the result is empty rather than an empty
    // block.
    EXPECT_EQ(selection->takeForNote(), std::nullopt);
    select({"5", "3"});
    const std::optional<VerseSelection::NoteBlock> taken = selection->takeForNote();
    ASSERT_TRUE(taken.has_value());
    // The note links to the lowest selected verse, 3, not the first one picked, 5.
    EXPECT_EQ(taken->reference, verseOfGen1("3"));
    EXPECT_TRUE(taken->block.startsWith("3 God said"));
    EXPECT_TRUE(taken->block.endsWith("\u2014 Genesis 1:3-5"));
    EXPECT_TRUE(selection->isEmpty());
}

TEST_F(SelectionTest, EmptiesOnMovesAndStaysAcrossTranslationChanges)
{
    select({"3"});
    // Changing the open translations keeps the same chapter, so the selection survives.
    runTask(session->toggleTranslation("kjv"));
    EXPECT_EQ(selection->numbers(), QStringList({"3"}));
    selection->placeCursor("3");
    // Moving to another chapter clears both the selection and the cursor.
    ASSERT_TRUE(session->goToChapter(2));
    EXPECT_TRUE(selection->isEmpty());
    EXPECT_EQ(selection->cursor(), std::nullopt);
}

TEST_F(SelectionTest, TheCursorMovesSelectsAndExtends)
{
    // Without a placed cursor a move does nothing and returns false.
    EXPECT_FALSE(selection->moveCursor(1, false)); // no cursor yet
    selection->placeCursor("1");
    selection->toggleAtCursor();
    EXPECT_EQ(selection->numbers(), QStringList({"1"}));
    selection->toggleAtCursor();
    EXPECT_TRUE(selection->isEmpty());

    struct Step {
        const char *name;
        int steps;
        bool extend;
        QString cursor;
        QStringList selected;
    };
    // The steps run in order, each from the state the one before left. An extending move selects
    // from where the cursor started, so from 3, one step down selects 3 and 4. Moving back up
    // drops the verse left behind. A plain move never changes the selection. Large steps stop at
    // the chapter's first and last verse, 1 and 31.
    const Step steps[] = {
        {"down twice", 2, false, "3", {}},
        {"extending down takes the start along", 1, true, "4", {"3", "4"}},
        {"and further", 1, true, "5", {"3", "4", "5"}},
        {"back up lets the passed verse go", -1, true, "4", {"3", "4"}},
        {"down again", 1, true, "5", {"3", "4", "5"}},
        {"a plain move keeps the selection", 2, false, "7", {"3", "4", "5"}},
        {"the chapter's end holds the cursor", 100, false, "31", {"3", "4", "5"}},
        {"and its start", -100, false, "1", {"3", "4", "5"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(selection->moveCursor(step.steps, step.extend));
        EXPECT_EQ(selection->cursor(), step.cursor);
        EXPECT_EQ(selection->numbers(), step.selected);
    }
    // The last step left the cursor on 1 and verses 3 to 5 selected. The copy uses the selection,
    // not the cursor.
    selection->copyVerses();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith("\u2014 Genesis 1:3-5"));
    EXPECT_EQ(selection->cursor(), "1"); // the cursor stays for the next selection
    selection->removeCursor();
    EXPECT_EQ(selection->cursor(), std::nullopt);
}
