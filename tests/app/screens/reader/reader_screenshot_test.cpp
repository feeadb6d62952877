// The reader as a user sees it, saved when OSTREL_SCREENSHOTS names a folder: wide with the
// side panel, narrow with the chapter bar, three columns, a selection with the action bar, the
// translation panel open, the colour sheet; light and dark; Korean texts. The checks hold
// either way.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/screens/reader/chapter_bar_motion.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/reading/note_companion.h"
#include "app/screens/reader/verse_action_bar.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>

using namespace ostrel;
using namespace ostrel::test;

// Opens the reader in set scenes and saves pictures of each in the light and dark themes, while
// checking what each scene should show. The fixture adds underlines and bookmarks to the profile
// before any scene, so marked verses appear in the pictures. Each scene calls look to set the
// theme and language, opens a reader at a window size and acts on it. It then calls shot, which
// moves the pointer away and waits before saving under a "reader-" name, with a "-dark" suffix for
// the dark theme.
class ReaderScreenshotTest : public ReaderTest {
protected:
    void SetUp() override
    {
        // The base setup runs first so the profile is ready before marks are added to it.
        ReaderTest::SetUp();
        // Psalm 23 and John 1, the chapters pictured below, each get an underline and a bookmark.
        runTask(profiles.addUnderline({"psa", 23, "4"}, HighlightColor::yellow));
        runTask(profiles.addUnderline({"jhn", 1, "5"}, HighlightColor::green));
        runTask(profiles.addBookmark({"psa", 23, "1"}));
        runTask(profiles.addBookmark({"jhn", 1, "1"}));
    }

    // No hover in the pictures: the pointer rests on the text's empty right margin (passing the
    // top-left corner first, where a widget shown under the resting pointer believes it is).
    void rest()
    {
        QTest::mouseMove(window, QPoint(20, 20));
        QTest::mouseMove(window, QPoint(window->width() - 30, window->height() / 2));
        drainEvents(250); // slides and panels finish
    }

    void look(bool dark, UiLanguage language = UiLanguage::en)
    {
        // Theme and copy language are set on the window before a reader is opened, so the reader
        // is drawn in them.
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        AppCopyScope::provide(window, AppCopy(language));
    }

    void shot(const QString &name, bool dark)
    {
        rest();
        // The "-dark" suffix keeps the light and dark shots of one scene from overwriting each
        // other.
        saveScreenshot(window, "reader-" + name + (dark ? "-dark" : ""));
    }
};

TEST_F(ReaderScreenshotTest, WideNarrowAndSelected)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        open("psa", 23, {1280, 800});
        // At 1280 wide the passage panel is shown; at 800 it is absent and the chapter bar is in.
        ASSERT_NE(key("reader-passage-panel"), nullptr);
        shot("wide-1280x800", dark);
        delete stack;

        ReaderScreen *reader = open("jhn", 1, {800, 600});
        EXPECT_EQ(key("reader-passage-panel"), nullptr);
        EXPECT_TRUE(key<ChapterBarMotion>("reader-chapter-bar-motion")->isShown());
        shot("narrow-800x600", dark);
        // Tapping verses 3 and 5 makes a selection that brings up the verse action bar.
        tapVerse("3");
        tapVerse("5");
        EXPECT_TRUE(key("verse-actions")->isVisible());
        shot("selection", dark);
        // Scrolled down a little: the bars stay in while verses are selected.
        reader->columns()->verticalScrollBar()->setValue(120);
        click(key("verse-color"));
        shot("color-sheet", dark);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        delete stack;
    }
}

TEST_F(ReaderScreenshotTest, ThreeColumnsAndTheTranslationPanel)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        // isAdmin is false for the three-column scene and true for the narrow two-column one, so
        // the translation panel is pictured both ways.
        services.handle.isAdmin = false;
        ReaderInputs in = inputs("jhn", 1);
        in.translations = QStringList{"hlv", "web", "kjv"};
        ReaderScreen *reader = open(in, {1280, 800});
        // Each open translation gets one text column.
        ASSERT_EQ(reader->columns()->texts().size(), 3);
        shot("three-columns", dark);
        click(key("translation-accordion"));
        ASSERT_TRUE(key("translation-panel")->isVisible());
        shot("translation-panel", dark);
        delete stack;

        in.translations = QStringList{"hlv", "kjv"};
        services.handle.isAdmin = true;
        open(in, {800, 600});
        click(key("translation-accordion"));
        shot("two-columns-panel-narrow", dark);
        delete stack;
    }
}

TEST_F(ReaderScreenshotTest, KoreanTexts)
{
    for (const bool dark : {false, true}) {
        look(dark, UiLanguage::ko);
        ReaderInputs in = inputs("psa", 23);
        in.translations = QStringList{"hlv", "krv"};
        services.handle.isAdmin = true;
        open(in, {1280, 800});
        tapVerse("2");
        click(key("translation-accordion"));
        shot("korean", dark);
        // What shows is in Korean: the bars, the panel and the missing text's column.
        const AppCopy korean(UiLanguage::ko);
        // Each text is compared with the Korean copy rather than a literal string, so the checks
        // follow the copy.
        EXPECT_EQ(key<QLabel>("verse-selected-count")->text(), korean.selectedCount(1));
        EXPECT_EQ(key<VerseActionButton>("verse-copy")->text(), korean.copyVerse());
        EXPECT_EQ(key("bible-next-chapter")->toolTip(), korean.next());
        EXPECT_EQ(key<QLabel>("translation-missing", "krv")->text(), korean.translationMissing());
        // The column label is the same escaped string the translation button shows for "krv".
        EXPECT_EQ(key<QLabel>("parallel-column-label", "krv")->text(), "\uAC1C\uC5ED\uD55C\uAE00");
        QStringList panelTexts;
        for (QLabel *label : key("translation-panel")->findChildren<QLabel *>())
            panelTexts.append(label->text());
        EXPECT_TRUE(panelTexts.contains(korean.readerMainTranslation())) << panelTexts.join('|').toStdString();
        EXPECT_TRUE(panelTexts.contains(korean.readerCompareWith()));
        // This guards the two contains checks: if the Korean and English entries were equal, they
        // would also pass on an English panel.
        EXPECT_NE(korean.readerMainTranslation(), AppCopy(UiLanguage::en).readerMainTranslation());
        delete stack;
    }
}

TEST_F(ReaderScreenshotTest, NotePaneBesideTheText)
{
    // The note links John 1:1 and 1:5, verses of the chapter opened below.
    runTask(profiles.addNote(Note::create("Light in the darkness\nThe Word was there before anything was made.",
                                          "Light in the darkness",
                                          {.linkedVerses = QList<VerseReference>{{"jhn", 1, "1"}, {"jhn", 1, "5"}}})));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        ReaderScreen *reader = open("jhn", 1, {1280, 800});
        click(key("reader-open-note"));
        // The note pane must be open before a verse is tapped beside it.
        ASSERT_TRUE(reader->noteOpen());
        tapVerse("4");
        shot("note-pane", dark);
        delete stack;

        reader = open("jhn", 1, {800, 600});
        click(key("reader-open-note"));
        shot("note-pane-800x600", dark);
        delete stack;
    }
}

TEST_F(ReaderScreenshotTest, WholeAtTheLargestTextSizeWithAndWithoutThePanelAndTheNote)
{
    // Font size 28 is stored before the reader opens, so every check below runs at that size.
    runTask(profiles.updateFontSize(28));
    runTask(profiles.addNote(Note::create("Light in the darkness\nThe Word was there before anything was made.",
                                          "Light in the darkness",
                                          {.linkedVerses = QList<VerseReference>{{"jhn", 1, "1"}}})));
    ReaderScreen *reader = open(inputs("jhn", 1), {1280, 800}, true);
    // Each check settles by resting the pointer, as a shot does.
    const auto settle = [this] { rest(); };
    // The panel's toggle shows on wide windows only: back to wide after each narrow look.
    expectWholeAtLargestText(window, "reader_large_text", settle, {{1280, 800}, {800, 600}});
    window->resize(1280, 800);
    drainEvents();
    click(key("reader-panel-toggle"));
    ASSERT_TRUE(bookListHidden());
    // The book list is hidden for this check and shown again before the note opens, so the note is
    // checked with the panel first.
    expectWholeAtLargestText(window, "reader_large_text_no_panel", settle, {{1280, 800}});
    click(key("reader-panel-toggle"));
    click(key("reader-open-note"));
    ASSERT_TRUE(reader->noteOpen());
    expectWholeAtLargestText(window, "reader_large_text_note", settle, {{1280, 800}, {800, 600}});
    window->resize(1280, 800);
    drainEvents();
    click(key("reader-panel-toggle"));
    expectWholeAtLargestText(window, "reader_large_text_note_no_panel", settle, {{1280, 800}});
}

// What the menu's entries show they did: the read mark's message, the book list turned to
// by "Choose a book" beside the text.
TEST_F(ReaderScreenshotTest, TheMenusEntriesShowWhatTheyDid)
{
    // Opens the reader's menu and clicks the entry with the given object name. A failing ASSERT
    // inside this lambda returns from the lambda only, and the test goes on.
    const auto choose = [this](const QString &entry) {
        click(key("reader-menu"));
        auto *menu = reader()->findChild<QMenu *>("reader-menu-list");
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            if (action->objectName() == entry)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
        drainEvents(20);
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        // An hour-long snack bar stays up through the rest and the shot.
        OverlayHost::of(window)->setSnackBarDuration(std::chrono::hours(1));
        open("jhn", 3, {1280, 800});
        choose("reader-mark-read");
        ASSERT_NE(OverlayHost::of(window)->currentSnackBar(), nullptr);
        shot("marked-read", dark);
        choose("reader-menu-book");
        // Choosing a book puts the focus in the panel's book search.
        ASSERT_EQ(QApplication::focusWidget()->objectName(), "panel-book-search");
        shot("choose-book", dark);
        delete stack;
    }
}

TEST_F(ReaderScreenshotTest, KeyboardFocusNoteCaretFootnoteAndCompareRow)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        look(dark);
        // The focus ring on the app bar, on the chapter grid and on the chapter bar.
        ReaderScreen *reader = open("psa", 23, {1280, 800});
        const struct {
            const char *control;
            const char *name;
        } rings[] = {{"reader-home", "focus-app-bar"}, {"panel-chapter-23", "focus-grid"},
                     {"bible-next-chapter", "focus-chapter-bar"}};
        for (const auto &ring : rings) {
            key(ring.control)->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(QApplication::focusWidget(), key(ring.control));
            shot(ring.name, dark);
        }
        // The verse cursor and a selection made by keys.
        key("reader-keys")->setFocus();
        // Space, then Shift+Down, on the key widget leave two verses selected.
        QTest::keyClick(key("reader-keys"), Qt::Key_Space);
        QTest::keyClick(key("reader-keys"), Qt::Key_Down, Qt::ShiftModifier);
        drainEvents();
        EXPECT_EQ(reader->selection()->numbers().size(), 2);
        shot("verse-cursor", dark);
        delete stack;

        // The note pane just opened, its caret in the text.
        reader = open("jhn", 1, {1280, 800});
        click(key("reader-open-note"));
        EXPECT_TRUE(reader->notePane()->isAncestorOf(QApplication::focusWidget()));
        shot("note-pane-opened", dark);
        delete stack;

        // The footnote of Genesis 1:1, with its Hebrew.
        reader = open("gen", 1, {800, 600});
        VerseColumn *column = reader->columns()->baseText()->column();
        // This is the block of the first verse. Its pieces' rects are relative to the block, so
        // the footnote's rect is moved down by the block's top to reach column coordinates.
        const ChapterBlock *block = column->block(column->blockOfVerse(0));
        for (const VersePiece &piece : block->pieces()) {
            if (piece.footnote) {
                const QRectF at = piece.rects.first().translated(0, column->blockTop(column->blockOfVerse(0)));
                QTest::mouseClick(column, Qt::LeftButton, {}, at.center().toPoint());
                break;
            }
        }
        drainEvents(20);
        QLabel *footnote = nullptr;
        // Of all the "footnote-text" labels, the last visible one is taken.
        for (QLabel *label : window->findChildren<QLabel *>("footnote-text")) {
            if (label->isVisible())
                footnote = label;
        }
        ASSERT_NE(footnote, nullptr);
        // The footnote text is checked for that character, and the text is printed if it is
        // missing.
        EXPECT_TRUE(footnote->text().contains(QChar(0x0591))) << footnote->text().toStdString();
        shot("footnote-genesis-1-1", dark);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        drainEvents(20);
        // Deferred deletes are flushed after Escape, before the stack is deleted.
        flushDeletes();
        delete stack;

        // The compare row with the primary slot's own label.
        ReaderInputs in = inputs("jhn", 1);
        // With two translations open on a narrow window, opening the translation panel shows the
        // compare row.
        in.translations = QStringList{"hlv", "kjv"};
        open(in, {800, 600});
        click(key("translation-accordion"));
        shot("compare-row", dark);
        delete stack;
    }
}
