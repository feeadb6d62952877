// Every screen that opens the reader goes through the one door: the reader it opens works on
// the services the screen was given (the very handle, so the asset source and the
// administrator flag too) and shows what was asked; home hands the same handle to its pages,
// and a change of the administrator flag in it reaches what is open.

#include "app/screens/bible_books/bible_books_screen.h"
#include "app/screens/bookmarks/bookmarks_screen.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/my_page/settings_screen.h"
#include "app/screens/my_page/settings_session.h"
#include "app/screens/notes/note_editor_screen.h"
#include "app/screens/notes/notes_screen.h"
#include "app/screens/reader/open_reader.h"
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
        services.handle.settings = &settings;
        services.handle.isAdmin = true;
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
        auto *screen = new BibleBooksScreen(services);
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
        auto *screen = new BookmarksScreen(services);
        place(screen);
        SwipeToDeleteRow *row = screen->bookmarkRow(profiles.bookmarks().first().id);
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        drainEvents();
    }

    void openFromReadingChart()
    {
        auto *chart = new ReadingChartScreen(services);
        place(chart);
        ASSERT_TRUE(waitUntil([chart] { return chart->session()->hasBooks(); }));
        ChartBookRow *row = chart->bookRow("gen");
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        drainEvents();
        click("chart-read-next");
    }

    // Home with plain first pages, or the app's own.
    HomeScreen *openHome(bool appPages = false)
    {
        services.handle.auth = &auth;
        services.handle.sync = &sync;
        HomeInputs inputs;
        if (!appPages)
            inputs.pages.firstPage = [](HomeTab, HomeScreen *) { return new QLabel("page"); };
        inputs.pages.openMenu = [](HomeScreen *) {};
        auto *home = new HomeScreen(services, std::move(inputs));
        place(home);
        return home;
    }

    void openFromHome()
    {
        HomeScreen *home = openHome();
        QSignalSpy opened(home, &HomeScreen::verseOpened);
        services.bus.open({"hlv", "jhn", "jhn", 3, "16", ""});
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
        stack->pushPage(new NoteEditorScreen(services, {Note::create("Words", "Words")}));
        drainEvents();
        click("noteBibleToggle");
        settle();
    }

    AppSettings settings{dir.path()};
    AuthService auth{nullptr};
    FirestoreSyncService sync{&profiles, nullptr};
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
    } rows[] = {
        {"bible books", &OpenReaderTest::openFromBibleBooks, "rom", 8, std::nullopt, false},
        {"bookmarks", &OpenReaderTest::openFromBookmarks, "jhn", 3, "16", false},
        {"reading chart", &OpenReaderTest::openFromReadingChart, "gen", 1, std::nullopt, false},
        {"home, a reminder's verse", &OpenReaderTest::openFromHome, "jhn", 3, "16", false},
        {"note editor", &OpenReaderTest::openFromNoteEditor, "psa", 23, std::nullopt, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        (this->*row.open)();
        ReaderScreen *reader = shownReader();
        ASSERT_TRUE(reader);
        const ReaderInputs &in = reader->session()->inputs();
        const ScreenServices &given = reader->session()->services();
        EXPECT_EQ(&given, &services.handle) << "the opener's own handle, not a copy";
        EXPECT_EQ(given.profiles, &profiles);
        EXPECT_EQ(given.bible, &bible);
        EXPECT_EQ(given.assets, &assets);
        EXPECT_EQ(in.bookId, row.bookId);
        EXPECT_EQ(in.chapter, row.chapter);
        EXPECT_EQ(in.focusVerse, row.focusVerse);
        EXPECT_EQ(in.noteOpen, row.noteOpen);
        EXPECT_EQ(in.note.has_value(), row.noteOpen);
        // The administrator's Korean comparison, from the note editor's reader too.
        EXPECT_TRUE(reader->session()->offeredTranslations().contains("krv"));
        EXPECT_FALSE(in.translations.has_value()) << "only a reader passes its translations on";
        // The note editor's reader takes its place; the others come over the opener.
        EXPECT_EQ(PageStack::of(reader)->depth(), 2);
    }
}

// Home hands its own handle to the first page of every tab.
TEST_F(OpenReaderTest, HomeHandsItsServicesToTheFirstPageOfEveryTab)
{
    HomeScreen *home = openHome(true);
    const auto handleOf = [](QWidget *page) -> const ScreenServices * {
        if (auto *books = qobject_cast<BibleBooksScreen *>(page))
            return &books->services();
        if (auto *bookmarks = qobject_cast<BookmarksScreen *>(page))
            return &bookmarks->services();
        if (auto *notes = qobject_cast<NotesScreen *>(page))
            return &notes->services();
        if (auto *chart = qobject_cast<ReadingChartScreen *>(page))
            return &chart->services();
        if (auto *settingsPage = qobject_cast<SettingsScreen *>(page))
            return &settingsPage->services();
        return nullptr;
    };
    for (HomeTab tab : kHomeTabs) {
        SCOPED_TRACE(homeTabName(tab).toStdString());
        PageStack *tabStack = home->navigatorOf(tab);
        ASSERT_TRUE(tabStack);
        EXPECT_EQ(handleOf(tabStack->firstPage()), &services.handle);
    }
}

// The administrator flag the root keeps current in the handle reaches what is open already: the
// My page that shows it, and a reader, which reads it when it offers its translations.
TEST_F(OpenReaderTest, AChangedAdministratorFlagReachesPagesAndReadersAlreadyOpen)
{
    services.handle.isAdmin = false;
    HomeScreen *home = openHome(true);
    auto *myPage = qobject_cast<SettingsScreen *>(home->navigatorOf(HomeTab::myPage)->firstPage());
    ASSERT_TRUE(myPage);
    ReaderRequest request;
    request.bookId = "jhn";
    request.chapter = 3;
    openReader(*home->navigatorOf(HomeTab::bookmarks), services, std::move(request), ReaderOpening::push);
    auto *reader = qobject_cast<ReaderScreen *>(home->navigatorOf(HomeTab::bookmarks)->top());
    ASSERT_TRUE(reader);
    ASSERT_TRUE(waitUntil([reader] { return !reader->session()->isLoading(); }));
    EXPECT_FALSE(myPage->session()->isAdmin());
    EXPECT_FALSE(reader->session()->offeredTranslations().contains("krv"));

    services.handle.isAdmin = true;
    home->adminChanged();
    EXPECT_TRUE(myPage->session()->isAdmin());
    EXPECT_TRUE(reader->session()->offeredTranslations().contains("krv"));
}

} // namespace
