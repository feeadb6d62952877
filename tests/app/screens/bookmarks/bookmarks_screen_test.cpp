// The bookmarks and highlights screen: order, dates and previews of bookmarks, removing them by
// a swipe, highlight groups, the empty states, and opening the reader.

#include "app/l10n/dotted_date.h"
#include "app/screens/bookmarks/bookmarks_screen.h"
#include "app/screens/bookmarks/bookmarks_session.h"
#include "app/screens/bookmarks/highlight_group_header.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/clamped_label.h"
#include "app/widgets/empty_state.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/swipe_to_delete_row.h"
#include "app/widgets/kit/tab_bar.h"
#include "app/widgets/kit/tab_pages.h"
#include "app/widgets/kit/virtual_list.h"
#include "tests/app/screens/screen_fixture.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/memory_asset_source.h"

#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Shared verses for the bookmark and highlight tests. The verse is held as text, so a bridged
// range such as "16-17" can be written the same way.
const VerseReference kGen1_1{"gen", 1, "1"};
const VerseReference kGen1_3{"gen", 1, "3"};
const VerseReference kJhn3_16{"jhn", 3, "16"};

// Turns fixed creation times into Timestamps, so the order of bookmarks by date does not depend on
// when the test runs.
Timestamp at(const char *text)
{
    return Timestamp::parse(QString::fromLatin1(text));
}

// Fixture that builds the bookmarks screen on ScreenTest's services. Its helpers change the active
// profile through the profile service and then settle, so the screen has caught up before a check.
class BookmarksTest : public ScreenTest {
protected:
    // Sets the administrator flag on the shared services before the screen is built, because the
    // screen passes those services on; the tap test checks that the reader it opens still has
    // isAdmin set.
    BookmarksScreen *open(bool isAdmin = false)
    {
        services.handle.isAdmin = isAdmin;
        screen = new BookmarksScreen(services);
        place(screen);
        return screen;
    }

    // Copies the active profile's data, appends one bookmark and applies the copy as merged data.
    // It dereferences activeData(), so a profile must be active. It returns the bookmark so tests
    // can use the id it was created with.
    Bookmark addBookmark(VerseReference reference, const char *created)
    {
        ProfileData data = *profiles.activeData();
        const Bookmark bookmark = Bookmark::create(std::move(reference), std::nullopt, std::nullopt, at(created));
        data.bookmarks.append(bookmark);
        runTask(profiles.applyMergedData(data));
        settle();
        return bookmark;
    }

    // Highlights go through addUnderline rather than merged data. Each call settles, so the order
    // of the calls is the order in which they are stored.
    void addHighlight(VerseReference reference, HighlightColor color)
    {
        runTask(profiles.addUnderline(std::move(reference), color));
        settle();
    }

    // Looks up a row's preview label by its id-suffixed object name. Returns null when the list
    // has no row built for that bookmark.
    ClampedLabel *preview(const QString &id) const
    {
        SwipeToDeleteRow *row = screen->bookmarkRow(id);
        return row ? row->findChild<ClampedLabel *>("bookmark-preview-" + id) : nullptr;
    }

    // The text the current translation has for the verse.
    QString verseText(const VerseReference &reference)
    {
        // Loads the chapter through the same Bible service and asks BookmarksSession for the
        // preview, so the expected text is cut the same way the screen cuts it. The result is
        // dereferenced, so this is only called for verses that have a preview.
        const Chapter chapter = runTask(bible.loadChapter(reference.bookId, reference.chapter));
        return *BookmarksSession::versePreview(chapter, reference.verse);
    }

    // Clicks the second tab, then drains events so the highlights list is laid out before rows are
    // read.
    void showHighlights()
    {
        QTest::mouseClick(screen->tabs()->tab(1), Qt::LeftButton);
        drainEvents();
    }

    // Keys of the highlight list's rows in display order: group headers, followed by the items of
    // any expanded group.
    QStringList highlightRows() const
    {
        QStringList keys;
        for (const VirtualList::Row &row : screen->highlightsList()->rows())
            keys.append(row.key);
        return keys;
    }

    // Null unless the top of the stack is a ReaderScreen, so ASSERT_TRUE(reader()) checks that a
    // tap pushed the reader.
    ReaderScreen *reader() const { return qobject_cast<ReaderScreen *>(stack->top()); }

    BookmarksScreen *screen = nullptr;
};

} // namespace

TEST_F(BookmarksTest, BookmarksComeNewestFirstWithTheirDatesAndPreviews)
{
    // Added out of date order. The screen lists them newest first (Nov 2025, Mar 2025, Jan 2025,
    // Dec 2024), while the stored list keeps insertion order, so march stays first there.
    const Bookmark march = addBookmark(kGen1_1, "2025-03-07T09:00:00");
    const Bookmark november = addBookmark(kJhn3_16, "2025-11-21T18:30:00");
    // A bridged range and a chapter that cannot load still get a row with their reference and
    // date, but show no preview.
    const Bookmark bridged = addBookmark({"gen", 1, "16-17"}, "2025-01-02T08:00:00");
    const Bookmark missing = addBookmark({"gen", 999, "1"}, "2024-12-31T08:00:00");
    open();
    EXPECT_EQ(screen->findChild<PageAppBar *>()->title(), "Bookmarks and highlights");
    EXPECT_EQ(screen->tabs()->tab(0)->text(), "Bookmarks");
    EXPECT_EQ(screen->tabs()->tab(1)->text(), "Highlights");
    EXPECT_EQ(screen->tabs()->currentIndex(), 0);

    QStringList order;
    for (const VirtualList::Row &row : screen->bookmarksList()->rows())
        order.append(row.key);
    EXPECT_EQ(order, (QStringList{november.id, march.id, bridged.id, missing.id}));
    EXPECT_EQ(profiles.bookmarks().first().id, march.id) << "the stored list keeps its order";

    // Waits for the two previews that do load. The extra event rounds give the other two rows time
    // to finish their loads, so their hidden previews are checked after those loads are done.
    ASSERT_TRUE(waitUntil([&] { return preview(march.id)->isVisible() && preview(november.id)->isVisible(); }));
    drainEvents(20);
    // The date column is year.month.day taken from the creation time, e.g. "2025-03-07T09:00:00"
    // is shown as "2025.03.07".
    const struct {
        const char *name;
        Bookmark bookmark;
        QString reference;
        QString date;
        bool preview;
    } rows[] = {
        {"match", march, "Genesis 1:1", "2025.03.07", true},
        {"match in another book", november, "John 3:16", "2025.11.21", true},
        {"a bridged verse against single verses", bridged, "Genesis 1:16-17", "2025.01.02", false},
        {"a chapter that fails to load", missing, "Genesis 999:1", "2024.12.31", false},
    };
    for (const auto &c : rows) {
        SCOPED_TRACE(c.name);
        SwipeToDeleteRow *row = screen->bookmarkRow(c.bookmark.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->findChild<QLabel *>("bookmark-reference")->text(), c.reference);
        EXPECT_EQ(row->findChild<QLabel *>("bookmark-date")->text(), c.date);
        EXPECT_EQ(preview(c.bookmark.id)->isVisible(), c.preview);
        if (c.preview) {
            EXPECT_EQ(preview(c.bookmark.id)->text(), verseText(c.bookmark.reference));
            // The preview is clamped, so a long verse shows two lines at most.
            EXPECT_LE(preview(c.bookmark.id)->shownLines().size(), 2);
        }
    }
}

TEST_F(BookmarksTest, PreviewsFollowTheTextOfAnotherTranslation)
{
    const Bookmark bookmark = addBookmark(kJhn3_16, "2025-03-07T09:00:00");
    open();
    ASSERT_TRUE(waitUntil([&] { return preview(bookmark.id)->isVisible(); }));
    const QString before = preview(bookmark.id)->text();

    // The switch tells its listeners once the new text has loaded.
    runTask(bible.useTranslation("kjv"));
    // Read after the switch, so this is the KJV text. Asserting that it differs from the old
    // preview keeps the wait below from passing at once.
    const QString kjv = verseText(kJhn3_16);
    ASSERT_NE(kjv, before);
    ASSERT_TRUE(waitUntil([&] { return preview(bookmark.id)->text() == kjv; }));
}

TEST_F(BookmarksTest, TapOpensTheVerseAndASwipeRemovesAtOnce)
{
    const Bookmark kept = addBookmark(kGen1_1, "2025-03-07T09:00:00");
    const Bookmark swiped = addBookmark(kGen1_3, "2025-03-08T09:00:00");
    // Opened as administrator, to check that the reader is given the same services.
    open(true);

    // A tap at the row's centre opens the reader on the bookmarked verse, with no note, no
    // translation panel and the note closed.
    SwipeToDeleteRow *row = screen->bookmarkRow(kept.id);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    drainEvents();
    ASSERT_TRUE(reader());
    EXPECT_EQ(reader()->session()->inputs().bookId, "gen");
    EXPECT_EQ(reader()->session()->inputs().chapter, 1);
    EXPECT_EQ(reader()->session()->inputs().focusVerse, "1");
    EXPECT_FALSE(reader()->session()->inputs().noteOpen);
    EXPECT_TRUE(reader()->session()->services().isAdmin) << "handed on";
    EXPECT_FALSE(reader()->session()->inputs().note);
    EXPECT_FALSE(reader()->session()->inputs().translations);
    ASSERT_TRUE(waitUntil([this] { return !reader()->session()->isLoading(); }));
    stack->pop();
    drainEvents();

    // A swipe towards the start: no question; the row closes its gap and the bookmark goes.
    row = screen->bookmarkRow(swiped.id);
    // The press starts at 90% of the row's width. Ten moves of 7% each bring it to 20%, and the
    // release is also at 20%, so the drag covers 70% of the width towards the start.
    const QPointF from(row->width() * 0.9, row->height() / 2.0);
    QTest::mousePress(row, Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(row, (from - QPointF(row->width() * 0.07 * i, 0)).toPoint());
    QTest::mouseRelease(row, Qt::LeftButton, {}, (from - QPointF(row->width() * 0.7, 0)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return profiles.bookmarks().size() == 1; }));
    // Removal asks nothing, so no modal is open.
    EXPECT_FALSE(OverlayHost::of(window)->topModal());
    EXPECT_EQ(profiles.bookmarks().first().id, kept.id);
    settle();
    EXPECT_FALSE(screen->bookmarkRow(swiped.id));

    // The last one goes (the Delete key on its row does the same): the empty state.
    screen->bookmarkRow(kept.id)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->bookmarkRow(kept.id), Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] { return profiles.bookmarks().isEmpty(); }));
    settle();
    auto *empty = key<EmptyState>("bookmarks-empty");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->titleLabel()->text(), "No bookmarks yet");
    EXPECT_EQ(empty->bodyLabel()->text(), "While you read, tap a verse number and bookmark it.");
}

TEST_F(BookmarksTest, HighlightsGroupByColourInOrderOfFirstOccurrence)
{
    // Green, yellow, green: the groups follow the first time each colour appears, so green comes
    // before yellow, and green counts two.
    addHighlight(kGen1_1, HighlightColor::green);
    addHighlight(kJhn3_16, HighlightColor::yellow);
    addHighlight(kGen1_3, HighlightColor::green);
    open();
    showHighlights();
    EXPECT_EQ(highlightRows(), (QStringList{"highlight-group-green", "highlight-group-yellow"}));
    auto *green = key<HighlightGroupHeader>("highlight-group-green");
    ASSERT_TRUE(green);
    EXPECT_EQ(green->findChild<QLabel *>("highlight-group-title")->text(), "Green (2)");
    EXPECT_EQ(key<HighlightGroupHeader>("highlight-group-yellow")->findChild<QLabel *>("highlight-group-title")->text(),
              "Yellow (1)");

    // Clicking a header expands its group. Its items follow the header, keyed by underline id;
    // underlines[0] and [2] are the two green ones, since they are stored in the order they were
    // added.
    QTest::mouseClick(green, Qt::LeftButton);
    drainEvents();
    const QList<Underline> underlines = profiles.underlines();
    EXPECT_EQ(highlightRows(), (QStringList{"highlight-group-green", "highlight-" + underlines[0].id,
                                            "highlight-" + underlines[2].id, "highlight-group-yellow"}));
    auto *first = key<QWidget>("highlight-" + underlines[0].id);
    EXPECT_EQ(first->findChild<QLabel *>("highlight-reference")->text(), "Genesis 1:1");

    // A tap opens the chapter at its top.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, first->height() / 2));
    drainEvents();
    ASSERT_TRUE(reader());
    EXPECT_EQ(reader()->session()->inputs().bookId, "gen");
    EXPECT_EQ(reader()->session()->inputs().chapter, 1);
    EXPECT_FALSE(reader()->session()->inputs().focusVerse);
    ASSERT_TRUE(waitUntil([this] { return !reader()->session()->isLoading(); }));
    stack->pop();
    drainEvents();

    // The bin removes every highlight of the verse (a merge can leave two on one verse).
    ProfileData data = *profiles.activeData();
    // Merged data can hold a second underline on Genesis 1:3, making four. The bin on the green
    // row for that verse removes both it and the blue one, leaving two, and the green count drops
    // to one.
    data.underlines.append(Underline::create(kGen1_3, HighlightColor::blue));
    runTask(profiles.applyMergedData(data));
    settle();
    EXPECT_EQ(profiles.underlines().size(), 4);
    auto *third = key<QWidget>("highlight-" + underlines[2].id);
    ASSERT_TRUE(third);
    QTest::mouseClick(third->findChild<QToolButton *>("highlight-remove"), Qt::LeftButton);
    settle();
    EXPECT_EQ(profiles.underlines().size(), 2);
    EXPECT_FALSE(profiles.getUnderline(kGen1_3));
    EXPECT_EQ(key<HighlightGroupHeader>("highlight-group-green")->findChild<QLabel *>("highlight-group-title")->text(),
              "Green (1)");
}

TEST_F(BookmarksTest, GroupCirclesKeepTheLightColoursInTheDarkTheme)
{
    addHighlight(kGen1_1, HighlightColor::blue);
    ThemeApplier::apply(window, AppTheme::darkTheme());
    open();
    showHighlights();
    auto *header = key<HighlightGroupHeader>("highlight-group-blue");
    ASSERT_TRUE(header);
    const QImage shown = header->grab().toImage();
    // The header's first child widget is taken to be the colour circle, and the pixel at its
    // centre is compared with the light blue.
    QWidget *circle = header->findChildren<QWidget *>().first();
    const QPoint centre = circle->geometry().center();
    EXPECT_EQ(shown.pixelColor(centre), argbColor(AppTheme::getHighlightColor("blue", Brightness::light)));
    // The light and dark blues differ, so the pixel check above can tell which one is drawn.
    EXPECT_NE(argbColor(AppTheme::getHighlightColor("blue", Brightness::dark)),
              argbColor(AppTheme::getHighlightColor("blue", Brightness::light)));

    // The empty state's body keeps to the theme's muted text colour, readable on dark.
    runTask(profiles.removeUnderline(kGen1_1));
    settle();
    auto *empty = key<EmptyState>("highlights-empty");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->titleLabel()->text(), "No highlights yet");
    EXPECT_EQ(empty->bodyLabel()->palette().color(QPalette::WindowText),
              argbColor(AppTheme::darkTheme().colors.onSurfaceVariant));
}

TEST_F(BookmarksTest, WithoutProfileDataBothPagesAreEmpty)
{
    addBookmark(kGen1_1, "2025-03-07T09:00:00");
    addHighlight(kGen1_1, HighlightColor::green);
    // Logging out leaves no active profile data, so the bookmark and highlight added above are not
    // shown.
    runTask(profiles.logout());
    settle();
    open();
    EXPECT_TRUE(key<EmptyState>("bookmarks-empty")->isVisible());
    showHighlights();
    EXPECT_TRUE(key<EmptyState>("highlights-empty")->isVisible());
    EXPECT_EQ(key<EmptyState>("highlights-empty")->bodyLabel()->text(),
              "While you read, select verses and add a highlight.");
}

TEST_F(BookmarksTest, AReusedRowIgnoresTheAnswerForItsEarlierBookmark)
{
    // Genesis 1 answers only when the test lets it, Genesis 2 at once.
    MemoryAssetSource memory;
    putPrimary(memory);
    // Genesis 2 is answered from memory at once. Genesis 1 waits behind a gate until openGate
    // below.
    memory.put("assets/bible/gen/2.json", R"({"number": 2, "verses": [
      {"number": "1", "segments": [{"type": "text", "text": "The heavens were finished"}]}]})");
    memory.closeGate("assets/bible/gen/1.json");
    BibleService slow(&memory);
    runTask(slow.loadIndex());

    ProfileData data;
    const Timestamp start = at("2025-01-01T00:00:00");
    // Two hundred bookmarks alternate between chapters 1 and 2 (i % 2). Each one is a second older
    // than the one before, so list order is the order of i.
    for (int i = 0; i < 200; ++i) {
        const VerseReference reference{"gen", 1 + i % 2, "1"};
        data.bookmarks.append(Bookmark::create(reference, std::nullopt, std::nullopt, start.addMicros(-i * 1000000LL)));
    }
    runTask(profiles.applyMergedData(data));
    settle();
    // The slow service and its memory source are put into the services before the screen is built,
    // so every preview load goes through the gate.
    services.handle.bible = &slow;
    services.handle.assets = &memory;
    screen = new BookmarksScreen(services);
    place(screen);
    // Widget count before the scroll. Jumping to the bottom may make at most four more, so the
    // rows that asked for Genesis 1 are reused for other bookmarks while those answers are still
    // pending.
    const int made = screen->bookmarksList()->widgetsMade();
    // Before Genesis 1 has answered, the rows go to bookmarks far below.
    screen->bookmarksList()->verticalScrollBar()->setValue(screen->bookmarksList()->verticalScrollBar()->maximum());
    drainEvents();
    EXPECT_LE(screen->bookmarksList()->widgetsMade(), made + 4) << "rows are reused";
    memory.openGate("assets/bible/gen/1.json");

    // For each shown row, finds its bookmark by the row's bookmarkId property and checks that the
    // preview matches that bookmark's chapter. Any row showing an answer meant for its earlier
    // bookmark is listed.
    const auto previewsOfShownRows = [&] {
        QStringList wrong;
        for (QWidget *row : screen->bookmarksList()->shownWidgets()) {
            const std::optional<Bookmark> bookmark = screen->session()->bookmark(row->property("bookmarkId").toString());
            auto *label = row->findChild<ClampedLabel *>("bookmark-preview-" + bookmark->id);
            const QString expected = bookmark->reference.chapter == 1 ? "In the beginning" : "The heavens were finished";
            if (!label || label->text() != expected)
                wrong.append(bookmark->id);
        }
        return wrong;
    };
    // The rows' own Genesis 1 answers come after the ones asked for before the scroll: once they
    // are all shown, every earlier answer has come too, and none took a row's place.
    ASSERT_TRUE(waitUntil([&] { return previewsOfShownRows().isEmpty(); }, 5000))
        << previewsOfShownRows().join(", ").toStdString();
    drainEvents();
    EXPECT_TRUE(previewsOfShownRows().isEmpty());
    // Deletes the stack now, so the screen given pointers to the local slow service and memory
    // source goes while those still exist. Setting it to null keeps the fixture from deleting it
    // again.
    delete stack;
    stack = nullptr;
}
