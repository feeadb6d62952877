// Bookmarks with previews, the highlights open, and both empty states: light and dark, English
// and Korean, at 800 x 600 and 1280 x 800. Saved when OSTREL_SCREENSHOTS names a folder; the
// checks hold either way.

#include "app/screens/bookmarks/bookmarks_screen.h"
#include "app/widgets/clamped_label.h"
#include "app/widgets/empty_state.h"
#include "app/widgets/kit/swipe_to_delete_row.h"
#include "app/widgets/kit/tab_bar.h"
#include "tests/app/screens/screen_fixture.h"
#include "tests/support/screenshots.h"

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Each state is saved at both window sizes.
const QSize kSizes[] = {{800, 600}, {1280, 800}};

class BookmarksScreenshotTest : public ScreenTest {
protected:
    // Six bookmarks dated newest first in array order, and an underline on each of the same
    // verses. Green is used twice, so its group counts two. All of it is applied as one merged
    // change.
    void fill()
    {
        ProfileData data;
        const char *times[] = {"2025-03-07T09:00:00", "2025-02-11T09:00:00", "2025-01-30T09:00:00",
                               "2024-12-25T09:00:00", "2024-11-02T09:00:00", "2024-10-10T09:00:00"};
        const VerseReference verses[] = {{"jhn", 3, "16"}, {"psa", 23, "1"}, {"gen", 1, "1"},
                                         {"rom", 8, "28"}, {"isa", 40, "31"}, {"mat", 5, "9"}};
        for (int i = 0; i < 6; ++i)
            data.bookmarks.append(Bookmark::create(verses[i], std::nullopt, std::nullopt, Timestamp::parse(times[i])));
        const HighlightColor colors[] = {HighlightColor::green, HighlightColor::yellow, HighlightColor::green,
                                         HighlightColor::blue, HighlightColor::pink, HighlightColor::orange};
        for (int i = 0; i < 6; ++i)
            data.underlines.append(Underline::create(verses[i], colors[i]));
        runTask(profiles.applyMergedData(data));
        settle();
    }

    // Resizes the window to each size and gives layout 30 event rounds before saving as
    // name_look_WxH. The screen argument is not used.
    void shootBoth(BookmarksScreen *screen, const QString &name, const ScreenLook &look)
    {
        for (const QSize size : kSizes) {
            window->resize(size);
            drainEvents(30);
            saveScreenshot(window, QStringLiteral("%1_%2_%3x%4").arg(name, look.name).arg(size.width()).arg(size.height()));
        }
        Q_UNUSED(screen);
    }
};

} // namespace

TEST_F(BookmarksScreenshotTest, BookmarksHighlightsAndEmptyStates)
{
    for (const ScreenLook &look : kScreenLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        // Each look starts from empty profile data, so both empty states show before fill() adds
        // data.
        runTask(profiles.applyMergedData(ProfileData{}));
        settle();
        auto *screen = new BookmarksScreen(services);
        place(screen);
        EXPECT_TRUE(key<EmptyState>("bookmarks-empty")->isVisible());
        shootBoth(screen, "bookmarks_empty", look);
        QTest::mouseClick(screen->tabs()->tab(1), Qt::LeftButton);
        drainEvents();
        EXPECT_TRUE(key<EmptyState>("highlights-empty")->isVisible());
        shootBoth(screen, "highlights_empty", look);

        // Back on the bookmarks tab before filling. The first stored bookmark is John 3:16, which
        // is also the newest, so the wait is for the top row's preview.
        QTest::mouseClick(screen->tabs()->tab(0), Qt::LeftButton);
        fill();
        const QString first = profiles.bookmarks().first().id;
        ASSERT_TRUE(waitUntil([&] {
            SwipeToDeleteRow *row = screen->bookmarkRow(first);
            auto *preview = row ? row->findChild<ClampedLabel *>("bookmark-preview-" + first) : nullptr;
            return preview && preview->isVisible();
        }));
        drainEvents(30);
        shootBoth(screen, "bookmarks_list", look);

        QTest::mouseClick(screen->tabs()->tab(1), Qt::LeftButton);
        // The groups are expanded through the screen directly rather than by clicking their
        // headers.
        screen->setExpanded(HighlightColor::green, true);
        screen->setExpanded(HighlightColor::blue, true);
        drainEvents();
        shootBoth(screen, "highlights_open", look);
    }
}
