// The reader's translation button and panel, and the columns side by side.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/screens/reader/translation_button.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/chips.h"
#include "tests/support/screenshots.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Collects the chips under root whose object names start with prefix, strips the prefix and marks
// a selected chip with a trailing "*", in the order findChildren returns them. A selected chip
// named "translation-base-hlv" becomes "hlv*". One list comparison then checks both which chips
// are offered and which are chosen. A root with no matching chips gives an empty list.
QStringList chipKeys(QWidget *root, const QString &prefix)
{
    QStringList keys;
    for (Chip *chip : root->findChildren<Chip *>()) {
        if (chip->objectName().startsWith(prefix))
            keys.append(chip->objectName().mid(prefix.size()) + (chip->isSelected() ? "*" : ""));
    }
    return keys;
}

} // namespace

TEST_F(ReaderTest, PanelOffersTheShippedTranslationsAndChangesTheColumns)
{
    ReaderInputs in = inputs("gen", 1);
    in.translations = QStringList{"hlv", "web"};
    ReaderScreen *reader = open(in);
    // The current label is the base's short label followed by " +" and each parallel one, so "hlv"
    // as base with "web" open reads "HLV +WEB".
    EXPECT_EQ(key<ElidedLabel>("translation-current")->text(), "HLV +WEB");
    EXPECT_FALSE(key("translation-panel-area")->isVisible());

    click(key("translation-accordion"));
    EXPECT_TRUE(panelOpen());
    // panelOpen() is already true right after the click. The panel itself is only checked for
    // visibility after events have been drained.
    drainEvents(250);
    EXPECT_TRUE(key("translation-panel")->isVisible());
    // The text of the Berean Standard Bible is not shipped, so it is not offered.
    EXPECT_EQ(chipKeys(reader, "translation-base-"), QStringList({"hlv*", "web", "kjv"}));
    // The compare row leaves out the current base, so only web and kjv are offered here, with web
    // selected because it came in the inputs.
    EXPECT_EQ(chipKeys(reader, "translation-chip-"), QStringList({"web*", "kjv"}));
    // Stops the test here if the parallel column was never built, since the steps below take it
    // away again.
    ASSERT_NE(key("parallel-column-web"), nullptr);

    // Unchoosing the parallel one leaves the base alone.
    click(key("translation-chip-web"));
    // Each change of the open translations reloads the chapter, so every toggle is followed by a
    // wait before its result is checked.
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->openTranslations(), QStringList({"hlv"}));
    EXPECT_EQ(key<ElidedLabel>("translation-current")->text(), "HLV");
    EXPECT_EQ(key("parallel-column-web"), nullptr);
    EXPECT_EQ(key("parallel-column-label"), nullptr); // one column has no header
    EXPECT_EQ(chipKeys(reader, "translation-chip-"), QStringList({"web", "kjv"}));

    // The last base-capable translation cannot be closed, and the chosen base reloads nothing.
    QSignalSpy loads(reader, &ReaderScreen::loadFinished);
    // Clicking the already chosen base is expected to neither deselect it nor start a load, which
    // the spy's zero count shows.
    click(key("translation-base-hlv"));
    drainEvents(20);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_TRUE(key<Chip>("translation-base-hlv")->isSelected());

    // Another base: the old base leaves, the service follows (not the saved setting).
    click(key("translation-chip-kjv"));
    // kjv is opened first so that a second text is open when the base moves to web.
    waitLoaded(reader);
    click(key("translation-base-web"));
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->openTranslations(), QStringList({"web", "kjv"}));
    EXPECT_EQ(bible.translation(), "web");
    // hlv has left the open set and so returns to the compare row unselected, while kjv stays
    // selected.
    EXPECT_EQ(chipKeys(reader, "translation-chip-"), QStringList({"hlv", "kjv*"}));
    // The panel stays open while the user picks; Done closes it.
    EXPECT_TRUE(panelOpen());
    click(key("translation-panel-done"));
    EXPECT_FALSE(panelOpen());
}

TEST_F(ReaderTest, KoreanColumnForTheAdministratorSaysItsTextIsMissing)
{
    ReaderInputs in = inputs("gen", 1);
    // The flag is set before open() so the screen is built with it; the krv chip is clicked from
    // that screen's panel.
    services.handle.isAdmin = true;
    ReaderScreen *reader = open(in);
    click(key("translation-accordion"));
    click(key("translation-chip-krv"));
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->openTranslations(), QStringList({"hlv", "krv"}));
    EXPECT_EQ(key<ElidedLabel>("translation-current")->text(), "HLV +\uAC1C\uC5ED\uD55C\uAE00");
    // The second argument names the translation whose column is searched, so this finds the krv
    // column's header and not another column's.
    auto *label = key<QLabel>("parallel-column-label", "krv");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "\uAC1C\uC5ED\uD55C\uAE00");
    EXPECT_EQ(key<QLabel>("translation-missing", "krv")->text(), "This Korean text is not on this device.");
    // The base column is unaffected.
    EXPECT_NE(key<ChapterRegion>("verse-row-1", "hlv"), nullptr);
}

TEST_F(ReaderTest, ColumnsShareTheWidthOrStandSideBySide)
{
    // One row of the table: the translations opened, the width the column list must get, the
    // expected left and right margin, the width each column must have, and whether the list
    // scrolls sideways.
    struct Case {
        const char *name;
        QStringList open;
        int listWidth;
        int margin;
        int columnWidth; // 0: not checked
        bool sideways;
    };
    const Case cases[] = {
        {"three columns are 280 wide", {"hlv", "web", "kjv"}, 1000, 8, 280, false},
        {"three columns scroll sideways where they do not fit", {"hlv", "web", "kjv"}, 700, 8, 280, true},
        {"one column in 1200 is centred at 760", {"hlv"}, 1200, 220, 0, false},
        {"one column in 776 keeps 8", {"hlv"}, 776, 8, 0, false},
        {"two columns share the width", {"hlv", "web"}, 700, 8, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReaderInputs in = inputs("psa", 23);
        in.translations = c.open;
        // On wide windows the side panel and its divider take 301 of the width.
        const int windowWidth = c.listWidth >= 900 ? c.listWidth + 301 : c.listWidth;
        ReaderScreen *reader = open(in, {windowWidth, 600});
        ChapterColumns *list = reader->columns();
        // Every later expectation rests on the list having exactly this width, so a mismatch ends
        // the case.
        ASSERT_EQ(list->width(), c.listWidth);
        // The margins centre a single column. 1200 minus two margins of 220 leaves 760. In 776,
        // two margins of 8 already leave 760, so the margin stays 8.
        EXPECT_EQ(list->widget()->layout()->contentsMargins().left(), c.margin);
        EXPECT_EQ(list->widget()->layout()->contentsMargins().right(), c.margin);
        QList<QWidget *> columns;
        for (const QString &id : c.open)
            columns.append(key("parallel-column-" + id));
        // With three columns of 280 and two margins of 8, the content needs 856. That fits in 1000
        // but not in 700, which is the sideways case.
        if (c.columnWidth > 0) {
            for (QWidget *column : columns)
                EXPECT_EQ(column->width(), c.columnWidth);
        }
        // Two columns sharing a width may differ by 1 when the width does not split evenly.
        if (columns.size() == 2) {
            EXPECT_NEAR(columns[0]->width(), columns[1]->width(), 1);
        }
        // Sideways scrolling is read as the horizontal scroll bar having any range at all.
        EXPECT_EQ(list->horizontalScrollBar()->maximum() > 0, c.sideways);
        // Every column but the base one shows its verses without number keys.
        EXPECT_NE(key<ChapterRegion>("verse-1", c.open.first()), nullptr);
        // Index 0 is the base column, so the loop starts at 1.
        for (qsizetype i = 1; i < c.open.size(); ++i) {
            EXPECT_NE(key<ChapterRegion>("verse-row-1", c.open[i]), nullptr);
            EXPECT_EQ(key<ChapterRegion>("verse-1", c.open[i]), nullptr);
        }
        // Each case opens its own screen, so the previous one is torn down before the next open.
        delete stack;
    }
}

TEST_F(ReaderTest, OnlyTheBaseColumnSelectsAndEveryColumnShowsTheTint)
{
    ReaderInputs in = inputs("gen", 1);
    in.translations = QStringList{"hlv", "kjv"};
    ReaderScreen *reader = open(in);
    auto *kjvRow = key<ChapterRegion>("verse-row-2", "kjv");
    ASSERT_NE(kjvRow, nullptr);
    // The click lands 6 right and 10 down from the top-left of the kjv row, in its column's
    // coordinates. A click there must not start a selection.
    QTest::mouseClick(kjvRow->column(), Qt::LeftButton, {}, kjvRow->rect().topLeft() + QPoint(6, 10));
    drainEvents();
    EXPECT_TRUE(reader->selection()->numbers().isEmpty());

    tapVerse("2");
    EXPECT_EQ(reader->selection()->numbers(), QStringList({"2"}));
    // Tapping the base verse is expected to tint every column, the parallel ones included.
    for (BibleChapterText *text : reader->columns()->texts()) {
        VerseColumn *column = text->column();
        const int block = column->blockOfVerse(1);
        // For each column, a background must be set on the block that blockOfVerse(1) returns.
        EXPECT_TRUE(column->background(block).has_value());
    }
}

TEST_F(ReaderTest, ThePrimaryTranslationIsLabelledAsTheTextItHolds)
{
    struct Case {
        const char *name;
        bool shippedIndex; // the primary slot holds the World English Bible and its index says so
        QString label;
        QString tooltip;
        QStringList base;
        QStringList compare;
    };
    // The first case keeps the fixture's index, labelled like the Norvan text, so web is still
    // offered. The second ships the World English Bible's own index, so the primary slot and the
    // web bundle are one text and web disappears from both rows.
    const Case cases[] = {
        {"the Norvan text", false, "HLV", "Ostrel (HLV 2015)", {"hlv*", "web", "kjv"}, {"web", "kjv"}},
        {"the same text as a bundle", true, "WEB", "World English Bible", {"hlv*", "kjv"}, {"kjv"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shippedIndex) {
            // A source of its own: the labels are read once per source.
            useMemoryAssets({"assets/bible/index.json", "assets/bible/gen/1.json", "assets/bible/web/web.json.gz",
                             "assets/bible/web/catalog_entry.json", "assets/bible/kjv/kjv.json.gz",
                             "assets/bible/kjv/catalog_entry.json"});
            // Put after the memory assets so the shipped index is what this source serves in place
            // of the fixture's Norvan-style one.
            useShippedIndex();
        }
        ReaderScreen *reader = open("gen", 1);
        EXPECT_EQ(key<ElidedLabel>("translation-current")->text(), c.label);
        click(key("translation-accordion"));
        // The base chip keeps the object name "translation-base-hlv" in both cases; only its text
        // and tooltip follow the index.
        EXPECT_EQ(key<Chip>("translation-base-hlv")->text(), c.label);
        EXPECT_EQ(key<Chip>("translation-base-hlv")->toolTip(), c.tooltip);
        EXPECT_EQ(chipKeys(reader, "translation-base-"), c.base);
        EXPECT_EQ(chipKeys(reader, "translation-chip-"), c.compare);
        drainEvents(250); // the panel stands open
        saveScreenshot(window, QString("reader-compare-row-") + (c.shippedIndex ? "shipped-index" : "norvan-index"));
        // A compared column is headed by the same label.
        click(key("translation-chip-kjv"));
        waitLoaded(reader);
        // The hlv column only gets a header once kjv is open, because a single column has none.
        EXPECT_EQ(key<QLabel>("parallel-column-label", "hlv")->text(), c.label);
        EXPECT_EQ(key<ElidedLabel>("translation-current")->text(), c.label + " +KJV");
        // The stack is deleted and cleared so the next case opens a fresh screen against its own
        // asset source.
        delete stack;
        stack = nullptr;
    }
}
