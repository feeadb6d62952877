// Verse selection and its actions: copy, bookmark, colour.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/screens/reader/verse_action_bar.h"
#include "app/widgets/kit/overlay_host.h"

#include <QClipboard>
#include <QLabel>
#include <QScrollBar>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Builds a reference into Genesis chapter 1 for one verse, so the tests can ask the profile store
// about single verses.
const VerseReference gen1(const QString &verse)
{
    return {"gen", 1, verse};
}

} // namespace

class ReaderSelectionTest : public ReaderTest {
protected:
    // An empty string stands for "no message": a snack bar that exists but is hidden counts as
    // none, so a message left over from an earlier action cannot match.
    QString snackText() const
    {
        SnackBar *bar = OverlayHost::of(window)->currentSnackBar();
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    // The chosen colour closes the sheet.
    void chooseColor(const QString &key)
    {
        // Opens the colour sheet first; the choice widgets are only looked up after the events
        // settle.
        click(this->key("verse-color"));
        drainEvents(20);
        // Takes the last visible widget carrying the object name, which skips hidden widgets of
        // the same name.
        QWidget *choice = nullptr;
        for (QWidget *candidate : window->findChildren<QWidget *>(key)) {
            if (candidate->isVisible())
                choice = candidate;
        }
        // ASSERT_NE inside a void helper only returns from the helper, so the calling test goes on
        // after a failed lookup.
        ASSERT_NE(choice, nullptr) << key.toStdString();
        click(choice);
        drainEvents(20);
    }

    // Yields the colour stored for Genesis 1 at that verse, or nullopt when the verse has no
    // underline.
    std::optional<HighlightColor> colorOf(const QString &verse) const
    {
        const auto underline = profiles.getUnderline(gen1(verse));
        return underline ? std::optional(underline->color) : std::nullopt;
    }
};

// The selection keeps tap order (5 then 3), but the copied text is sorted by verse number, one
// verse per line, and ends with the range of the passage ("Genesis 1:3-5").
TEST_F(ReaderSelectionTest, CopiesInVerseOrderWithTheReference)
{
    ReaderScreen *reader = open("gen", 1);
    tapVerse("5");
    tapVerse("3");
    EXPECT_EQ(reader->selection()->numbers(), QStringList({"5", "3"}));
    EXPECT_EQ(key<QLabel>("verse-selected-count")->text(), "2 selected");
    click(key("verse-copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("3 God said, \u201CLet there be light,\u201D and there was light.\n"
                                "5 God called the light \u201Cday\u201D, and the darkness he called \u201Cnight\u201D. "
                                "There was evening and there was morning, the first day.\n"
                                "\u2014 Genesis 1:3-5"));
    EXPECT_EQ(snackText(), QString::fromUtf8("\u2014 Genesis 1:3-5 copied"));
    // A finished copy empties the selection, and that hides the action bar.
    EXPECT_TRUE(reader->selection()->numbers().isEmpty());
    EXPECT_FALSE(key("verse-actions")->isVisible());
}

TEST_F(ReaderSelectionTest, TappingAVerseTwiceEmptiesTheSelection)
{
    ReaderScreen *reader = open("gen", 1);
    tapVerse("4");
    EXPECT_FALSE(reader->selection()->isEmpty());
    EXPECT_TRUE(key("verse-actions")->isVisible());
    tapVerse("4");
    EXPECT_TRUE(reader->selection()->isEmpty());
    EXPECT_FALSE(key("verse-actions")->isVisible());
    // The clear button empties it too.
    tapVerse("1");
    tapVerse("2");
    click(key("verse-clear-selection"));
    EXPECT_TRUE(reader->selection()->numbers().isEmpty());
}

// Verse 1 is bookmarked before the reader opens, so bookmarking verses 1 and 2 must leave one
// bookmark on each rather than two on verse 1; the message still counts both selected verses.
TEST_F(ReaderSelectionTest, BookmarksOnlyTheMissingOnesAndRemovesEveryBookmarkOfTheVerses)
{
    runTask(profiles.addBookmark(gen1("1")));
    ReaderScreen *reader = open("gen", 1);
    tapVerse("1");
    tapVerse("2");
    auto *bookmark = key<VerseActionButton>("verse-bookmark");
    EXPECT_EQ(bookmark->text(), "Bookmark");
    click(bookmark);
    drainEvents(20);
    EXPECT_EQ(snackText(), "Bookmarked 2 verses");
    EXPECT_EQ(profiles.bookmarksOf(gen1("1")).size(), 1);
    EXPECT_EQ(profiles.bookmarksOf(gen1("2")).size(), 1);
    EXPECT_TRUE(reader->selection()->numbers().isEmpty());

    // Two devices that bookmarked one verse leave two bookmarks on it: "Remove" takes both.
    QList<Bookmark> marks = profiles.bookmarks();
    // Adds a second bookmark for verse 1, as a merge from another device would, and stores it
    // through applyMergedData.
    marks.append(Bookmark::create(gen1("1")));
    const ProfileData merged = profiles.activeData()->copyWith({.bookmarks = marks});
    runTask(profiles.applyMergedData(merged));
    ASSERT_EQ(profiles.bookmarksOf(gen1("1")).size(), 2);
    tapVerse("2");
    tapVerse("1");
    EXPECT_EQ(bookmark->text(), "Remove");
    EXPECT_EQ(bookmark->iconName(), "bookmark_remove");
    click(bookmark);
    drainEvents(20);
    // Three is every bookmark of the selected verses: two on verse 1 plus one on verse 2, not one
    // per verse.
    EXPECT_EQ(snackText(), "Removed 3 bookmarks");
    EXPECT_FALSE(profiles.isBookmarked(gen1("1")));
    EXPECT_FALSE(profiles.isBookmarked(gen1("2")));
}

TEST_F(ReaderSelectionTest, ColoursReplaceAndRemove)
{
    // Verse 3 starts underlined in yellow; blockOfVerse(2) is the block whose background shows
    // that colour.
    runTask(profiles.addUnderline(gen1("3"), HighlightColor::yellow));
    ReaderScreen *reader = open("gen", 1);
    VerseColumn *column = reader->columns()->baseText()->column();
    const int row3 = column->blockOfVerse(2);
    const QColor yellow = argbColor(AppTheme::getHighlightColor("yellow"));
    EXPECT_EQ(column->background(row3), yellow);

    // A selected verse shows the selection tint over its colour until the selection goes.
    tapVerse("3");
    EXPECT_NE(column->background(row3), yellow);
    tapVerse("4");
    chooseColor("verse-color-pink");
    EXPECT_EQ(snackText(), "Colored 2 verses");
    EXPECT_TRUE(reader->selection()->numbers().isEmpty());
    drainEvents(20);
    EXPECT_EQ(colorOf("3"), HighlightColor::pink);
    EXPECT_EQ(colorOf("4"), HighlightColor::pink);
    // Still two underlines after colouring verses 3 and 4: pink replaced verse 3's yellow instead
    // of being added beside it.
    EXPECT_EQ(profiles.underlines().size(), 2);
    EXPECT_EQ(column->background(row3), argbColor(AppTheme::getHighlightColor("pink")));

    // Closing the sheet without a choice changes nothing and keeps the selection.
    tapVerse("3");
    click(key("verse-color"));
    drainEvents(20);
    // Escape on the focused widget closes the sheet without a choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    drainEvents(20);
    EXPECT_EQ(reader->selection()->numbers(), QStringList({"3"}));
    EXPECT_EQ(colorOf("3"), HighlightColor::pink);

    // "Remove color" removes it and says nothing.
    OverlayHost::of(window)->hideSnackBar();
    chooseColor("verse-color-clear");
    drainEvents(20);
    EXPECT_EQ(colorOf("3"), std::nullopt);
    EXPECT_EQ(colorOf("4"), HighlightColor::pink);
    EXPECT_EQ(snackText(), QString());
    // No value at all: the colour is gone, and the selection tint went with the selection.
    EXPECT_FALSE(column->background(row3).has_value());
}

TEST_F(ReaderSelectionTest, TheLastVersesCanBeScrolledOutFromUnderTheActionBar)
{
    struct Case {
        const char *name;
        QSize window;
        bool hideBookList;
    };
    // Both layouts put the action bar over the end of the chapter.
    const Case cases[] = {
        {"narrow window", {800, 600}, false},
        {"wide window with the book list hidden", {1280, 800}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReaderScreen *reader = open("gen", 1, c.window);
        if (c.hideBookList)
            click(key("reader-panel-toggle"));
        QScrollBar *bar = reader->columns()->verticalScrollBar();
        // Scrolls to the end so the last verse, 31, can be tapped.
        bar->setValue(bar->maximum());
        tapVerse("31");
        ASSERT_TRUE(key("verse-actions")->isVisible());
        // At the end of the list, the selected last verse stands clear of the bars over it.
        bar->setValue(bar->maximum());
        ChapterRegion *verse = verseCell("31");
        const int verseBottom = verse->column()->mapTo(reader, verse->rect().bottomLeft()).y();
        // The verse's bottom edge must sit at or above the top edge of the action bar.
        EXPECT_LE(verseBottom, key("verse-actions")->mapTo(reader, QPoint()).y());
        // Without a selection the room goes again.
        click(key("verse-clear-selection"));
        // Once the selection is cleared, the bottom margin is back to 68.
        EXPECT_EQ(reader->columns()->widget()->layout()->contentsMargins().bottom(), 68);
        delete stack;
    }
}
