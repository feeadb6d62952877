// A text-size step on the reader: the verse being read stays where it stands, and a verse far
// down the chapter answers taps and the keyboard at once, while the verses out of view are
// still being laid out after the frame and once they are.

#include "tests/app/screens/reader/reader_fixture.h"
#include "tests/support/screenshots.h"

#include "app/screens/reader/verse_selection.h"
#include "app/theme/deferred_font_changes.h"
#include "app/theme/theme_applier.h"

#include <QScrollBar>

using namespace ostrel;
using namespace ostrel::test;

class ReaderTextSizeTest : public ReaderTest {
protected:
    void step(double fontSize) { ThemeApplier::apply(window, AppTheme::lightTheme(), fontSize / 18); }

    // Where the verse's row starts in the reader's view.
    int rowTopInView(ReaderScreen *reader, const QString &number) const
    {
        BibleChapterText *text = reader->columns()->baseText();
        return text->mapTo(reader->columns()->viewport(), text->verseRowRect(number).topLeft()).y();
    }

    bool inView(ReaderScreen *reader, const QString &number) const
    {
        BibleChapterText *text = reader->columns()->baseText();
        const QRect row = text->verseRowRect(number);
        const QRect shown(text->mapTo(reader->columns()->viewport(), row.topLeft()), row.size());
        return reader->columns()->viewport()->rect().contains(shown);
    }

    static bool settled(ReaderScreen *reader)
    {
        for (BibleChapterText *text : reader->columns()->texts()) {
            if (!text->column()->fullyLaidOut())
                return false;
        }
        return true;
    }

    // And the widgets around have had their held font changes too.
    static bool allSettled(ReaderScreen *reader) { return settled(reader) && !DeferredFontChanges::pending(); }
};

TEST_F(ReaderTextSizeTest, TheVerseBeingReadStaysInPlaceAcrossSteps)
{
    ReaderInputs in = inputs("psa", 119);
    in.translations = QStringList{"hlv", "kjv"};
    in.focusVerse = "100";
    ReaderScreen *reader = open(in, {1280, 800});
    ASSERT_EQ(reader->columns()->texts().size(), 2);
    ASSERT_TRUE(reader->columns()->baseText()->focused());
    const int line = rowTopInView(reader, "100");
    ASSERT_GT(line, 0);
    for (const double size : {20.0, 28.0, 14.0, 18.0}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(waitUntil([reader] { return allSettled(reader); }));
        drainEvents();
        step(size);
        ASSERT_FALSE(settled(reader)) << "the verses out of view wait for the frame";
        EXPECT_NEAR(rowTopInView(reader, "100"), line, 1);
        // The frame: the layouts around take the new heights, then the window paints.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString name = QStringLiteral("reader-text-size-%1").arg(int(size));
        saveScreenshot(window, name + "-first-frame");
        ASSERT_TRUE(waitUntil([reader] { return allSettled(reader); }));
        drainEvents();
        EXPECT_NEAR(rowTopInView(reader, "100"), line, 1) << "the blocks above settled without moving it";
        saveScreenshot(window, name + "-settled");
    }
}

TEST_F(ReaderTextSizeTest, AVerseFarDownAnswersTapsAndKeysBeforeAndAfterTheRestIsLaidOut)
{
    ReaderScreen *reader = open("psa", 119, {1280, 800});
    QScrollBar *bar = reader->columns()->verticalScrollBar();
    const auto scrollTo = [reader, bar](const QString &number) {
        BibleChapterText *text = reader->columns()->baseText();
        bar->setValue(text->mapTo(reader->columns()->widget(), text->verseRowRect(number).topLeft()).y());
    };
    struct Case {
        const char *name;
        double size;
        bool waitForTheRest;
    };
    for (const Case &c : {Case{"right after the step", 26, false}, Case{"once the rest is laid out", 16, true}}) {
        SCOPED_TRACE(c.name);
        // What an earlier step left to lay out lands first, so the scroll below stays put.
        ASSERT_TRUE(waitUntil([reader] { return allSettled(reader); }));
        drainEvents();
        // The keyboard's cursor on a verse far down, then a step.
        scrollTo("160");
        drainEvents();
        press(Qt::Key_Space);
        ASSERT_EQ(reader->selection()->cursor(), std::optional<QString>("160"));
        press(Qt::Key_Space);
        ASSERT_TRUE(reader->selection()->isEmpty());
        step(c.size);
        if (c.waitForTheRest) {
            ASSERT_TRUE(waitUntil([reader] { return settled(reader); }));
            drainEvents(); // and the layouts around have taken the last heights
        } else {
            ASSERT_FALSE(settled(reader));
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(reader->selection()->cursor(), std::optional<QString>("161"));
        EXPECT_TRUE(inView(reader, "161"));
        VerseColumn *column = reader->columns()->baseText()->column();
        EXPECT_EQ(column->cursorRow(), column->blockOfVerse(160));

        // Scrolled on and tapped: the number cell under the pointer is the verse's.
        scrollTo("170");
        ASSERT_TRUE(inView(reader, "170"));
        if (!c.waitForTheRest) {
            ASSERT_FALSE(settled(reader));
        }
        ChapterRegion *cell = verseCell("170");
        QTest::mouseClick(cell->column(), Qt::LeftButton, {}, cell->rect().center());
        drainEvents();
        EXPECT_EQ(reader->selection()->numbers(), QStringList{"170"});
        reader->selection()->clear();
        press(Qt::Key_Escape);
        ASSERT_EQ(reader->selection()->cursor(), std::nullopt);
    }
}
