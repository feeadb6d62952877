/*
 * Tests BibleChapterText, which lays a chapter out in a VerseColumn of ChapterBlocks (headings and
 * verse rows), each split into pieces such as text, footnote marker, speaker and bookmark, each
 * with its own rectangles. Most tests build a chapter through the fixture's show, then click at
 * piece centres or named ChapterRegions and read the verse and footnote taps the fixture collects.
 * The colors and bookmarks set before show or refresh decide highlights and bookmark marks.
 * Further tests cover chapterTextStyles sizing, drag selection and copy, the one-time scroll to a
 * focus verse, how the number cell widens under text scale, and the accessibility tree.
 */
#include "app/theme/text_scale_scope.h"
#include "app/widgets/chapter_text/chapter_text_styles.h"
#include "tests/app/widgets/chapter_text/chapter_text_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// The first verse is split around a footnote. The second part starts with a space, so joining the
// two reads as one sentence.
const QString kFirst = QStringLiteral("In the beginning, God");
const QString kSecond = QStringLiteral(" created the heavens and the earth.");

// Three verses, and only the first has a footnote: caller "a" with the text "Elohim".
QList<Verse> genesisOne()
{
    return {makeVerse("1", {textSegment(kFirst), footnoteSegment("a", "Elohim"), textSegment(kSecond)}),
            makeVerse("2", {textSegment("The earth was formless and empty.")}),
            makeVerse("3", {textSegment("God said, \u201cLet there be light,\u201d and there was light.")})};
}

} // namespace

// The verse number is 0.72 of the base size (21 gives 15.12, 18 gives 12.96), at weight 800 when
// wide and 700 when narrow. The footnote marker is 0.7 and the bookmark 0.8 of the base.
TEST(ChapterTextStyles, NumbersHeadingsAndMarksFollowTheBaseSize)
{
    struct Case {
        const char *name;
        double size;
        bool wide;
        double numberSize;
        int numberWeight;
    };
    const Case cases[] = {{"wide at 21", 21, true, 15.12, 800}, {"narrow at 18", 18, false, 12.96, 700}};
    const ThemeData light = AppTheme::lightTheme();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChapterTextStyles styles = chapterTextStyles(c.size, c.wide, light);
        EXPECT_NEAR(styles.verseNumber.size, c.numberSize, 1e-9);
        EXPECT_EQ(styles.verseNumber.weight, c.numberWeight);
        EXPECT_EQ(styles.verseNumber.color, light.colors.primary);
        EXPECT_EQ(styles.verseText.size, c.size);
        EXPECT_EQ(styles.verseText.color, light.colors.onSurface);
        EXPECT_NEAR(styles.footnoteMarker.size, 0.7 * c.size, 1e-9);
        EXPECT_EQ(styles.footnoteMarker.color, 0xFF1F6FB2);
        EXPECT_NEAR(styles.bookmarkSize, 0.8 * c.size, 1e-9);
        EXPECT_EQ(styles.speaker.color, 0xFF4A5568);
        EXPECT_TRUE(styles.speaker.italic);
        EXPECT_EQ(styles.speaker.weight, 600);
    }

    // At base 20, "r" and "mr" headings are 17 (0.85 of the base), "sp" stays 20, and "s" and "d"
    // are 22 (1.1 of the base).
    const ChapterTextStyles styles = chapterTextStyles(20, false, light);
    struct Heading {
        const char *type;
        double size;
        int weight;
        bool italic;
        double height;
        qint64 color;
    };
    const Heading headings[] = {
        {"r", 17, 400, true, 1.5, light.colors.onSurfaceVariant},
        {"mr", 17, 400, true, 1.5, light.colors.onSurfaceVariant},
        {"sp", 20, 600, true, 1.8, light.colors.onSurfaceVariant},
        {"s", 22, 600, false, 2.0, light.colors.onSurface},
        {"d", 22, 600, false, 2.0, light.colors.onSurface},
    };
    for (const Heading &h : headings) {
        SCOPED_TRACE(h.type);
        const TextStyle &style = styles.heading(h.type);
        EXPECT_NEAR(style.size, h.size, 1e-9);
        EXPECT_EQ(style.weight, h.weight);
        EXPECT_EQ(style.italic, h.italic);
        EXPECT_EQ(style.height, h.height);
        EXPECT_EQ(style.color, h.color);
        EXPECT_EQ(style.family, "Roboto");
    }
}

TEST_F(ChapterTextTest, TextFootnoteTextShowsThreePiecesAndTapsReportWhatWasHit)
{
    BibleChapterText *text = show(genesisOne());
    VerseColumn *column = text->column();
    const ChapterBlock *row = column->block(column->blockOfVerse(0));
    // A text, footnote, text verse gives exactly three pieces in source order.
    ASSERT_EQ(row->pieces().size(), 3);
    EXPECT_EQ(row->pieces()[0].kind, PieceKind::text);
    EXPECT_EQ(row->pieces()[0].text, kFirst);
    EXPECT_EQ(row->pieces()[1].kind, PieceKind::footnote);
    EXPECT_EQ(row->pieces()[1].text, "a");
    EXPECT_EQ(row->pieces()[2].kind, PieceKind::text);
    EXPECT_EQ(row->pieces()[2].text, kSecond);
    // No space is added around the marker; it only keeps 4 px free on each side.
    EXPECT_EQ(row->copyText(0, int(row->text().size())), kFirst + kSecond);
    const QRectF first = row->pieces()[0].rects.first();
    const QRectF marker = row->pieces()[1].rects.first();
    const QRectF second = row->pieces()[2].rects.first();
    // The pieces touch within half a pixel, so any space would have to come from the marker's own
    // width.
    EXPECT_NEAR(marker.left(), first.right(), 0.5);
    EXPECT_NEAR(second.left(), marker.right(), 0.5);
    const QFontMetricsF markerMetrics(text->styles().footnoteMarker.font());
    // The marker is its caller's advance plus 8, which is 4 px of padding on each side.
    EXPECT_NEAR(marker.width(), 8 + markerMetrics.horizontalAdvance("a"), 0.5);

    struct Tap {
        int piece;
        QStringList verses;
        int footnotes;
    };
    // A tap on either text piece reports verse "1". A tap on the marker reports only the footnote,
    // with its caller and text, and no verse.
    const Tap taps[] = {{0, {"1"}, 0}, {1, {}, 1}, {2, {"1"}, 0}};
    for (const Tap &tap : taps) {
        SCOPED_TRACE(tap.piece);
        verseTaps.clear();
        footnoteTaps.clear();
        // pieceCenter takes the block index and the piece index within that block.
        QTest::mouseClick(column, Qt::LeftButton, {}, pieceCenter(column, 0, tap.piece));
        EXPECT_EQ(verseTaps, tap.verses);
        ASSERT_EQ(footnoteTaps.size(), tap.footnotes);
        if (tap.footnotes) {
            EXPECT_EQ(footnoteTaps[0].caller, "a");
            EXPECT_EQ(footnoteTaps[0].text, "Elohim");
        }
    }

    // The number cell takes the tap anywhere in it, also where it shows nothing.
    verseTaps.clear();
    ChapterRegion *cell = region("verse-2");
    ASSERT_NE(cell, nullptr);
    // The number cell is 28 by 44, so a click 40 px down near its left edge still falls inside it.
    EXPECT_EQ(cell->rect().width(), 28);
    EXPECT_EQ(cell->rect().height(), 44);
    QTest::mouseClick(column, Qt::LeftButton, {}, cell->rect().topLeft() + QPoint(1, 40));
    EXPECT_EQ(verseTaps, QStringList{"2"});
    // The gap between the cell and the text, and the space after a line's end, take none.
    verseTaps.clear();
    // 4 px right of the cell lies in the 8 px gap before the verse text, and 2 px from the
    // column's right edge lies past the line's end; neither reports a tap.
    QTest::mouseClick(column, Qt::LeftButton, {}, cell->rect().topRight() + QPoint(4, 10));
    QTest::mouseClick(column, Qt::LeftButton, {}, QPoint(column->width() - 2, cell->rect().top() + 10));
    EXPECT_TRUE(verseTaps.isEmpty());
}

TEST_F(ChapterTextTest, MarkupInBibleTextShowsAsTyped)
{
    const QString text = QStringLiteral("<b>bold</b> &amp; <a href=\"x\">link</a>");
    const QString heading = QStringLiteral("<i>title</i>");
    BibleChapterText *shown = show({makeVerse("1", {textSegment(text)}, {VerseHeading{"s", heading, std::nullopt}})});
    VerseColumn *column = shown->column();
    // Block 0 is the heading, so the verse row is block 1.
    const ChapterBlock *row = column->block(1);
    EXPECT_EQ(row->copyText(0, int(row->text().size())), text);
    // A heading's text ends with a Unicode line separator, not a newline.
    EXPECT_EQ(column->block(0)->text(), heading + QChar(QChar::LineSeparator));
    // As wide as the text itself: no tag was taken for formatting.
    const QFontMetricsF metrics(shown->styles().verseText.font());
    EXPECT_GT(row->pieces()[0].rects.first().width(), metrics.horizontalAdvance("bold & link"));
}

TEST_F(ChapterTextTest, SpeakerStandsOnItsOwnLineAndIsNotTappable)
{
    // The crossRef segment is dropped, while a footnote with empty text still makes a piece. That
    // leaves four pieces: "Before", the speaker, "After" and the marker.
    const QList<Verse> verses{makeVerse(
        "1", {textSegment("Before"), VerseSegment{"speaker", "Beloved", std::nullopt}, textSegment("After"),
              VerseSegment{"crossRef", "kept, not shown", std::nullopt}, footnoteSegment("b", "") })};
    BibleChapterText *text = show(verses);
    VerseColumn *column = text->column();
    const ChapterBlock *row = column->block(0);
    ASSERT_EQ(row->pieces().size(), 4) << "an unknown segment type shows nothing";
    const double line = text->styles().verseText.lineHeight();
    // Rounding a piece's top divided by the line height gives its line index: 0, 1, 2 for before,
    // speaker and after.
    const auto lineOf = [&](int piece) { return int(row->pieces()[piece].rects.first().top() / line + 0.5); };
    EXPECT_EQ(row->pieces()[1].kind, PieceKind::speaker);
    EXPECT_EQ(lineOf(0), 0);
    EXPECT_EQ(lineOf(1), 1);
    EXPECT_EQ(lineOf(2), 2);
    // The copy puts newlines around the speaker, and the footnote marker adds nothing.
    EXPECT_EQ(row->copyText(0, int(row->text().size())), "Before\nBeloved\nAfter");

    QTest::mouseClick(column, Qt::LeftButton, {}, pieceCenter(column, 0, 1));
    EXPECT_TRUE(verseTaps.isEmpty());
    QTest::mouseClick(column, Qt::LeftButton, {}, pieceCenter(column, 0, 2));
    EXPECT_EQ(verseTaps, QStringList{"1"});
}

TEST_F(ChapterTextTest, HeadingEndsWithALineBreakAndShowsItsNoteOnlyWhenThereIsOne)
{
    struct Case {
        const char *name;
        std::optional<QString> note;
        int lines;
        QString shown;
    };
    // An empty note counts like no note: the heading keeps its text line and the blank line after
    // it.
    const Case cases[] = {
        {"with a note", QString("Of David."), 3, "Praise\nOf David."},
        {"with an empty note", QString(), 2, "Praise"},
        {"without a note", std::nullopt, 2, "Praise"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case deletes the scroll area, which show then builds again for the new chapter.
        delete scroll;
        BibleChapterText *text =
            show({makeVerse("1", {textSegment("Sing.")}, {VerseHeading{"s", "Praise", c.note}})});
        VerseColumn *column = text->column();
        ASSERT_EQ(column->blockCount(), 2);
        const ChapterBlock *heading = column->block(0);
        EXPECT_FALSE(heading->isVerse());
        // Lines of 1.1 s at line height 2.0, the empty line after the text included.
        EXPECT_NEAR(heading->height(), c.lines * 18 * 1.1 * 2.0, 0.01);
        EXPECT_EQ(heading->copyText(0, int(heading->text().size())), c.shown + "\n");
        // The verse row starts right where the heading ends, with no extra spacing.
        EXPECT_EQ(column->blockTop(1), heading->height()) << "the verse row follows the heading";
        // A heading is no tap target.
        QTest::mouseClick(column, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(verseTaps.isEmpty());
    }
}

TEST_F(ChapterTextTest, BookmarkComesFirstAndHasNoBackground)
{
    const QColor yellow = argbColor(AppTheme::getHighlightColor("yellow"));
    colors = {{"1", yellow}};
    bookmarks = {"1"};
    BibleChapterText *text = show(genesisOne());
    VerseColumn *column = text->column();
    const ChapterBlock *row = column->block(0);
    // The bookmark is put in front, so the verse's pieces move up one: words at 1, the marker at
    // 2.
    ASSERT_EQ(row->pieces().size(), 4);
    EXPECT_EQ(row->pieces()[0].kind, PieceKind::bookmark);
    EXPECT_EQ(row->pieces()[1].text, kFirst);
    EXPECT_EQ(row->copyText(0, int(row->text().size())), kFirst + kSecond) << "the mark is not copied";

    // Block 0 starts at the column's top, so piece rectangles can be read directly as column
    // pixels here.
    const QImage image = column->grab().toImage();
    const auto pixel = [&](QPointF at) { return image.pixelColor(at.toPoint()); };
    const QRectF mark = row->pieces()[0].rects.first();
    const QRectF words = row->pieces()[1].rects.first();
    const QRectF marker = row->pieces()[2].rects.first();
    // The verse colour fills behind the words but neither behind the bookmark nor behind the
    // footnote marker.
    EXPECT_EQ(pixel(words.topLeft() + QPointF(1, 1)), yellow);
    EXPECT_NE(pixel(mark.topLeft() + QPointF(1, 1)), yellow);
    EXPECT_NE(pixel(marker.topLeft() + QPointF(1, 1)), yellow) << "nor does the footnote marker";

    // Tapping the mark reports nothing.
    QTest::mouseClick(column, Qt::LeftButton, {}, pieceCenter(column, 0, 0));
    EXPECT_TRUE(verseTaps.isEmpty());
}

TEST_F(ChapterTextTest, BridgedVerseGetsItsKeysAndReportsItsLabel)
{
    // A bridged label "16-17" keys both its row region and its number cell region, and the cell
    // lies inside the row.
    BibleChapterText *text = show({makeVerse("15", {textSegment("One.")}), makeVerse("16-17", {textSegment("Two.")})});
    ChapterRegion *row = region("verse-row-16-17");
    ChapterRegion *cell = region("verse-16-17");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), "16-17");
    EXPECT_TRUE(row->rect().contains(cell->rect()));
    click(cell);
    // A tap on the cell and a tap on the text each report the full label, giving two entries.
    QTest::mouseClick(text->column(), Qt::LeftButton, {}, pieceCenter(text->column(), 1, 0));
    EXPECT_EQ(verseTaps, (QStringList{"16-17", "16-17"}));
}

// A non-interactive column has no "bible-selection" widget and no number cell regions, yet rows
// keep their keys and taps still reach both callbacks.
TEST_F(ChapterTextTest, OnlyTheInteractiveColumnCarriesTheSelectionAndCellKeys)
{
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive);
        delete scroll;
        verseTaps.clear();
        footnoteTaps.clear();
        // The arguments after the verses are: interactive, focus verse, base size 18, not wide,
        // and the object name to give the text.
        BibleChapterText *text = show(genesisOne(), interactive, std::nullopt, 18, false, "focus-1-0");
        EXPECT_EQ(text->objectName(), "focus-1-0");
        EXPECT_EQ(window->findChild<QWidget *>("bible-selection") != nullptr, interactive);
        EXPECT_EQ(region("verse-1") != nullptr, interactive);
        ChapterRegion *row = region("verse-row-1");
        ASSERT_NE(row, nullptr) << "rows carry their key in every column";
        // Taps still call the given operations.
        QTest::mouseClick(text->column(), Qt::LeftButton, {}, QPoint(4, row->rect().top() + 10));
        QTest::mouseClick(text->column(), Qt::LeftButton, {}, pieceCenter(text->column(), 0, 1));
        EXPECT_EQ(verseTaps, QStringList{"1"});
        EXPECT_EQ(footnoteTaps.size(), 1);
    }
}

TEST_F(ChapterTextTest, DragSelectsAcrossVersesReportsNothingAndCopiesWithoutTakingTheFocus)
{
    // A "reader-keys" line edit takes the focus and gives it up again. A separate holder then
    // keeps the focus, to show that neither the drag nor the copy moves it.
    auto *keys = new QLineEdit(window);
    keys->setObjectName("reader-keys");
    BibleChapterText *text = show(genesisOne());
    window->layout()->addWidget(keys);
    keys->setFocus();
    drainEvents();
    ASSERT_TRUE(keys->hasFocus());
    keys->clearFocus();
    QWidget *holder = new QWidget(window);
    holder->setObjectName("focus-holder");
    holder->setFocusPolicy(Qt::StrongFocus);
    holder->show();
    holder->setFocus();
    ASSERT_TRUE(holder->hasFocus());

    VerseColumn *column = text->column();
    // From the middle of "beginning" in verse 1 to the middle of verse 2's text.
    const ChapterBlock *first = column->block(0);
    const QRectF words = first->pieces()[0].rects.first();
    // The drag starts halfway across the first text piece, inside "beginning".
    const QPoint from = QPointF(words.left() + first->pieces()[0].rects.first().width() * 0.5, words.center().y())
                            .toPoint();
    const QPoint to = pieceCenter(column, 1, 0);
    QTest::mousePress(column, Qt::LeftButton, {}, from);
    // A short move first turns the press into a drag before the pointer reaches verse 2.
    QTest::mouseMove(column, from + QPoint(20, 0));
    QTest::mouseMove(column, to);
    QTest::mouseRelease(column, Qt::LeftButton, {}, to);
    EXPECT_TRUE(verseTaps.isEmpty());
    EXPECT_TRUE(footnoteTaps.isEmpty());
    EXPECT_TRUE(holder->hasFocus()) << "the text never takes the focus";
    ASSERT_TRUE(column->hasSelection());
    const QString selected = column->selectedText();
    // From inside verse 1 (the marker left out) to inside verse 2, one line each.
    const QStringList lines = selected.split('\n');
    ASSERT_EQ(lines.size(), 2) << selected.toStdString();
    ASSERT_TRUE(lines[0].endsWith(kSecond));
    const QString head = lines[0].chopped(kSecond.size());
    EXPECT_TRUE(!head.isEmpty() && head.size() < kFirst.size() && kFirst.endsWith(head)) << head.toStdString();
    EXPECT_TRUE(!lines[1].isEmpty() && lines[1].size() < 20 && QString("The earth was formless and empty.").startsWith(lines[1]))
        << lines[1].toStdString();

    // Clearing first keeps an earlier clipboard text from passing the check.
    QGuiApplication::clipboard()->clear();
    // Ctrl+C is sent to the focused holder, and the column's selection still reaches the
    // clipboard.
    QTest::keyClick(holder, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);

    // A click clears the selection (and is a tap again).
    click(region("verse-3"));
    EXPECT_FALSE(column->hasSelection());
    EXPECT_EQ(verseTaps, QStringList{"3"});
    EXPECT_TRUE(holder->hasFocus());
}

TEST_F(ChapterTextTest, RefreshChangesColoursAndMarksInPlaceWithoutScrolling)
{
    // Sixty verses in a 600 by 400 window make the chapter scroll, so focusing verse "30" moves
    // the scroll bar.
    QList<Verse> verses;
    for (int i = 1; i <= 60; ++i)
        verses.append(makeVerse(QString::number(i), {textSegment(QString("Verse %1 text.").arg(i))}));
    window->resize(600, 400);
    BibleChapterText *text = show(verses, true, QString("30"));
    ASSERT_TRUE(text->focused());
    const int scrolled = scroll->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    // The user scrolls 100 px up; a refresh must leave that position alone.
    scroll->verticalScrollBar()->setValue(scrolled - 100);
    VerseColumn *column = text->column();
    // The row of index 40 is kept by pointer to prove that refresh leaves other rows untouched.
    const ChapterBlock *before = column->block(column->blockOfVerse(40));

    // Colours and bookmarks are keyed by label: "31" is the verse at index 30, because
    // blockOfVerse takes a zero-based index.
    colors = {{"31", Qt::green}};
    bookmarks = {"31"};
    text->refresh();
    drainEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled - 100) << "an update never scrolls again";
    EXPECT_EQ(column->block(column->blockOfVerse(40)), before) << "other rows are not rebuilt";
    EXPECT_EQ(column->block(column->blockOfVerse(30))->pieces().first().kind, PieceKind::bookmark);
    const QRectF words = column->block(column->blockOfVerse(30))->pieces()[1].rects.first();
    const QImage image = column->grab().toImage();
    // Piece rectangles are relative to their block, so they are shifted by blockTop to give column
    // pixels.
    EXPECT_EQ(image.pixelColor(words.translated(0, column->blockTop(column->blockOfVerse(30))).topLeft().toPoint() +
                               QPoint(1, 1)),
              QColor(Qt::green));

    bookmarks.clear();
    // refreshVerse rebuilds just that verse from the current bookmarks; with none left, its first
    // piece is text again.
    text->refreshVerse("31");
    EXPECT_EQ(column->block(column->blockOfVerse(30))->pieces().first().kind, PieceKind::text);
}

TEST_F(ChapterTextTest, FocusVerseLandsAtFifteenPercentOnceAndOnlyWhenItExists)
{
    const QList<Verse> psalm = shippedChapter("psa", 119).verses;
    window->resize(700, 640);
    // A column inside a margin box inside the scroll area, as the reader's list holds it.
    for (const char *focus : {"100", "176"}) {
        SCOPED_TRACE(focus);
        delete scroll;
        BibleChapterText *text = show(psalm, true, QString(focus));
        ASSERT_TRUE(text->focused());
        // The focus label minus one is the verse index that blockOfVerse expects.
        const int index = text->column()->blockOfVerse(QString(focus).toInt() - 1);
        const QRect target = text->column()->verseTextRect(index);
        const QPoint inView = text->column()->mapTo(scroll->viewport(), target.topLeft());
        const QScrollBar *bar = scroll->verticalScrollBar();
        // When the scroll bar is at its maximum the verse cannot reach the 15% line, and the test
        // allows this only for "176".
        if (bar->value() < bar->maximum())
            EXPECT_NEAR(inView.y(), 0.15 * scroll->viewport()->height(), 1.0);
        else
            EXPECT_EQ(QString(focus), "176") << "only the last verse stops at the end of the range";

        // Not retried: neither by an update nor by showing the text again.
        scroll->verticalScrollBar()->setValue(0);
        text->refresh();
        scroll->hide();
        scroll->show();
        drainEvents();
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    }

    delete scroll;
    // "177" is treated as absent: the text is not focused and nothing scrolls, before or after a
    // refresh.
    BibleChapterText *missing = show(psalm, true, QString("177"));
    EXPECT_FALSE(missing->focused());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    missing->refresh();
    drainEvents();
    EXPECT_FALSE(missing->focused());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
}

TEST_F(ChapterTextTest, NumberCellWidensForItsWidestNumberAtTheLargestTextScale)
{
    BibleChapterText *text = show({makeVerse("1", {textSegment("One.")}), makeVerse("16-17", {textSegment("Two.")})},
                                  true, std::nullopt, 21, true);
    VerseColumn *column = text->column();
    // The scales run from 1.0 to 28/18, about 1.56, the largest step this test applies.
    for (const double scale : {1.0, 28.0 / 18.0}) {
        SCOPED_TRACE(scale);
        // A text-size step restyles the same instance in place.
        ThemeApplier::apply(window, AppTheme::lightTheme(), scale);
        drainEvents();
        EXPECT_EQ(text->textScale(), scale);
        EXPECT_EQ(window->findChild<BibleChapterText *>(), text);
        const double widest = column->block(1)->numberAdvance();
        // The bridged label is wider than the 28 px cell even at scale 1, so the cell must widen
        // to fit it.
        EXPECT_GT(widest, 28) << "a bridged label is wider than the cell";
        EXPECT_GE(column->cellWidth(), widest);
        // Every row widens alike: one left edge for the verse texts.
        EXPECT_EQ(column->verseTextRect(0).left(), column->verseTextRect(1).left());
        // Verse text starts 8 px after the cell, at the same x in every row.
        EXPECT_EQ(column->verseTextRect(0).left(), int(column->cellWidth()) + 8);
        EXPECT_EQ(region("verse-16-17")->rect().width(), int(column->cellWidth()));
    }
    // Against the verseNumber font from styles, the label's measured advance is about 28/18 wider,
    // within 0.05.
    EXPECT_NEAR(column->block(1)->numberAdvance() / QFontMetricsF(text->styles().verseNumber.font()).horizontalAdvance("16-17"),
                28.0 / 18.0, 0.05);
    // Without a bridge or a wide number the cell keeps its 28.
    delete scroll;
    // The scale is reset before the next show, so the plain chapter's cell returns to 28.
    ThemeApplier::apply(window, AppTheme::lightTheme(), 1.0);
    EXPECT_EQ(show(genesisOne())->column()->cellWidth(), 28);
}

TEST_F(ChapterTextTest, AccessibilityToolsSeeRowsByKeyAndPressNumberCells)
{
    QList<Verse> verses = genesisOne();
    // A heading on verse 2 adds one child before its row: row 1, heading, row 2, row 3.
    verses[1].headings = {VerseHeading{"s", "The second day", std::nullopt}};
    show(verses);
    QAccessibleInterface *column = QAccessible::queryAccessibleInterface(window->findChild<QWidget *>("bible-selection"));
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->childCount(), 4) << "three rows and one heading";
    EXPECT_EQ(column->child(1)->role(), QAccessible::Heading);
    EXPECT_EQ(column->child(1)->text(QAccessible::Name), "The second day");

    QAccessibleInterface *row = column->child(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->object()->objectName(), "verse-row-2");
    EXPECT_EQ(row->role(), QAccessible::Paragraph);
    // A row's accessible name is its label, a space, then its text.
    EXPECT_EQ(row->text(QAccessible::Name), "2 The earth was formless and empty.");
    EXPECT_EQ(row->parent()->object(), column->object());
    EXPECT_EQ(column->indexOfChild(row), 2);
    EXPECT_EQ(column->childAt(row->rect().center().x(), row->rect().center().y())->object(), row->object());

    ASSERT_EQ(row->childCount(), 1);
    QAccessibleInterface *cell = row->child(0);
    EXPECT_EQ(cell->object()->objectName(), "verse-2");
    EXPECT_EQ(cell->role(), QAccessible::Button);
    EXPECT_EQ(cell->text(QAccessible::Name), "2");
    EXPECT_EQ(cell->parent()->object(), row->object());
    ASSERT_NE(cell->actionInterface(), nullptr);
    // Pressing the cell through accessibility reports the verse as a tap would.
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(verseTaps, QStringList{"2"});

    // The verse's first row: the marker is not read as part of the text.
    EXPECT_EQ(column->child(0)->text(QAccessible::Name), "1 " + kFirst + kSecond);
}
