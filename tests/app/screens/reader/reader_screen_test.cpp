// The reader's loading, scrolling, layout and keys.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/screens/reader/chapter_bar_motion.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/passage/reader_passage_panel.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;

namespace {

double savedOffset(const ProfileService &profiles)
{
    return profiles.activeData()->lastPosition ? profiles.activeData()->lastPosition->scrollOffset : -1;
}

} // namespace

TEST_F(ReaderTest, OpensOnTheCurrentTranslationAndSavesThePosition)
{
    ReaderScreen *reader = open("gen", 1);
    EXPECT_EQ(reader->openTranslations(), QStringList({"hlv"}));
    ASSERT_TRUE(reader->chapter().has_value());
    EXPECT_EQ(reader->chapter()->verses.size(), 31);
    EXPECT_EQ(key<QAbstractButton>("reader-passage")->text(), "Genesis 1");
    const auto position = profiles.activeData()->lastPosition;
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(position->bookId, "gen");
    EXPECT_EQ(position->chapter, 1);
    EXPECT_EQ(position->scrollOffset, 0);

    // Every scroll event saves the offset; none of them notifies.
    QSignalSpy changes(&profiles, &ProfileService::changed);
    QScrollBar *bar = reader->columns()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(200);
    EXPECT_EQ(savedOffset(profiles), 200);
    bar->setValue(300);
    EXPECT_EQ(savedOffset(profiles), 300);
    drainEvents(20);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ReaderTest, BarsSlideOnNarrowWindowsOnly)
{
    struct Case {
        int width;
        int down;
        bool shownAfterDown;
    };
    const Case cases[] = {{899, 13, false}, {899, 12, true}, {900, 13, true}, {900, 200, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, down " << c.down);
        ReaderScreen *reader = open("psa", 119, {c.width, 700});
        auto *motion = key<ChapterBarMotion>("reader-chapter-bar-motion");
        QScrollBar *bar = reader->columns()->verticalScrollBar();
        bar->setValue(100); // from the top, a long way down
        bar->setValue(500);
        bar->setValue(300); // and back up
        ASSERT_TRUE(motion->isShown());
        bar->setValue(300 + c.down);
        EXPECT_EQ(motion->isShown(), c.shownAfterDown);
        bar->setValue(300 + c.down - 13);
        EXPECT_TRUE(motion->isShown());
        delete stack;
    }
}

TEST_F(ReaderTest, SelectedVersesKeepTheBarsInAndPressesBringThemBack)
{
    ReaderScreen *reader = open("psa", 119, {600, 700});
    auto *motion = key<ChapterBarMotion>("reader-chapter-bar-motion");
    QScrollBar *bar = reader->columns()->verticalScrollBar();
    bar->setValue(400);
    EXPECT_FALSE(motion->isShown());
    // Any press on the text brings them back, and the press still reaches the text.
    tapVerse("20");
    EXPECT_TRUE(motion->isShown());
    EXPECT_EQ(reader->selected(), QStringList({"20"}));
    bar->setValue(900);
    EXPECT_TRUE(motion->isShown());
    EXPECT_TRUE(key<QWidget>("verse-actions")->isVisible());
}

TEST_F(ReaderTest, ChapterMovesStopAtTheBooksEnds)
{
    struct Case {
        QString bookId;
        int chapter;
        bool previous;
        bool next;
    };
    const Case cases[] = {{"gen", 1, false, true}, {"gen", 50, true, false}, {"oba", 1, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE((c.bookId + QString::number(c.chapter)).toStdString());
        ReaderScreen *reader = open(c.bookId, c.chapter);
        EXPECT_EQ(key<QToolButton>("bible-prev-chapter")->isEnabled(), c.previous);
        EXPECT_EQ(key<QToolButton>("bible-next-chapter")->isEnabled(), c.next);
        // An arrow towards a missing chapter moves nothing and still counts as handled.
        QSignalSpy loads(reader, &ReaderScreen::loadFinished);
        for (auto [arrow, allowed] : {std::pair{Qt::Key_Left, c.previous}, std::pair{Qt::Key_Right, c.next}}) {
            if (allowed)
                continue;
            QKeyEvent event(QEvent::KeyPress, arrow, Qt::NoModifier);
            QApplication::sendEvent(key<QWidget>("reader-keys"), &event);
            EXPECT_TRUE(event.isAccepted());
        }
        drainEvents(20);
        EXPECT_EQ(reader->chapterNumber(), c.chapter);
        EXPECT_EQ(loads.count(), 0);
        delete stack;
    }
}
