// Every screen that opens the reader goes through the one door: the reader it opens works on
// the services the screen was given (the asset source included) and shows what was asked.

#include "app/screens/bible_books/bible_books_screen.h"
#include "app/screens/bookmarks/bookmarks_screen.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/notes/note_editor_screen.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/reading_chart/chart_book_row.h"
#include "app/screens/reading_chart/reading_chart_screen.h"
#include "app/screens/reading_chart/reading_chart_session.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/reminders/verse_open_bus.h"
#include "app/services/settings/app_settings.h"
#include "app/widgets/kit/swipe_to_delete_row.h"
#include "tests/app/screens/screen_fixture.h"

#include <QLabel>
#include <QSignalSpy>

#include <functional>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class OpenReaderTest : public ScreenTest {
public:
    void SetUp() override
    {
        ScreenTest::SetUp();
        runTask(settings.load());
    }

    // The reader the window shows, wherever it was opened.
    ReaderScreen *shownReader() const
    {
        for (ReaderScreen *reader : window->findChildren<ReaderScreen *>()) {
            if (reader->isVisible())
                return reader;
        }
        return nullptr;
    }

    void openFromBibleBooks()
    {
        auto *screen = new BibleBooksScreen({&profiles, nullptr, nullptr, &settings, true, &bible, &assets});
        place(screen);
        ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
        click("new-testament-tab");
        click("book-tile-jhn");
        click("picker-book-rom");
        click("chapter-button-8");
    }

    void openFromBookmarks()
    {
        runTask(profiles.addBookmark({"jhn", 3, "16"}));
        settle();
        auto *screen = new BookmarksScreen({&profiles, true, &bible, &assets});
        place(screen);
        SwipeToDeleteRow *row = screen->bookmarkRow(profiles.bookmarks().first().id);
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        drainEvents();
    }

    void openFromReadingChart()
    {
        auto *chart = new ReadingChartScreen({&profiles, true, &bible, &assets});
        place(chart);
        ASSERT_TRUE(waitUntil([chart] { return chart->session()->hasBooks(); }));
        ChartBookRow *row = chart->bookRow("gen");
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        drainEvents();
        click("chart-read-next");
    }

    void openFromHome()
    {
        HomeInputs inputs;
        inputs.profiles = &profiles;
        inputs.auth = &auth;
        inputs.sync = &sync;
        inputs.settings = &settings;
        inputs.isAdmin = true;
        inputs.pages.firstPage = [](HomeTab, HomeScreen *) { return new QLabel("page"); };
        inputs.pages.openMenu = [](HomeScreen *) {};
        inputs.bus = &bus;
        inputs.bible = &bible;
        inputs.assets = &assets;
        auto *home = new HomeScreen(std::move(inputs));
        place(home);
        QSignalSpy opened(home, &HomeScreen::verseOpened);
        bus.open({"hlv", "jhn", "jhn", 3, "16", ""});
        ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
        drainEvents();
    }

    // A note without linked verses opens beside the chapter last read.
    void openFromNoteEditor()
    {
        ReadingPosition position;
        position.bookId = "psa";
        position.chapter = 23;
        runTask(profiles.updateReadingPosition(position));
        settle();
        place(new QLabel("first"));
        stack->pushPage(new NoteEditorScreen({&profiles, Note::create("Words", "Words"), &bible, &assets}));
        drainEvents();
        click("noteBibleToggle");
        settle();
    }

    AppSettings settings{dir.path()};
    AuthService auth{nullptr};
    FirestoreSyncService sync{&profiles, nullptr};
    VerseOpenBus bus;
};

TEST_F(OpenReaderTest, EveryOpenerHandsOnItsServicesAndWhatItAsks)
{
    const struct {
        const char *name;
        void (OpenReaderTest::*open)();
        QString bookId;
        int chapter;
        std::optional<QString> focusVerse;
        bool noteOpen;
        bool isAdmin;
    } rows[] = {
        {"bible books", &OpenReaderTest::openFromBibleBooks, "rom", 8, std::nullopt, false, true},
        {"bookmarks", &OpenReaderTest::openFromBookmarks, "jhn", 3, "16", false, true},
        {"reading chart", &OpenReaderTest::openFromReadingChart, "gen", 1, std::nullopt, false, true},
        {"home, a reminder's verse", &OpenReaderTest::openFromHome, "jhn", 3, "16", false, true},
        {"note editor", &OpenReaderTest::openFromNoteEditor, "psa", 23, std::nullopt, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        (this->*row.open)();
        ReaderScreen *reader = shownReader();
        ASSERT_TRUE(reader);
        const ReaderInputs &in = reader->session()->inputs();
        EXPECT_EQ(in.profiles, &profiles);
        EXPECT_EQ(in.bible, &bible);
        EXPECT_EQ(in.assets, &assets);
        EXPECT_EQ(in.bookId, row.bookId);
        EXPECT_EQ(in.chapter, row.chapter);
        EXPECT_EQ(in.focusVerse, row.focusVerse);
        EXPECT_EQ(in.noteOpen, row.noteOpen);
        EXPECT_EQ(in.note.has_value(), row.noteOpen);
        EXPECT_EQ(in.isAdmin, row.isAdmin);
        EXPECT_FALSE(in.translations.has_value()) << "only a reader passes its translations on";
        // The note editor's reader takes its place; the others come over the opener.
        EXPECT_EQ(PageStack::of(reader)->depth(), 2);
    }
}

} // namespace
