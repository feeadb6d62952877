/*
 * Tests the passage layout rules: sheet height from screen and keyboard height, and chapter grid
 * columns and cells. A fixture test covers book search over the shipped index, with the texts
 * loaded in SetUp.
 */
#include "app/widgets/passage/passage_rules.h"
#include "tests/app/widgets/passage/passage_fixture.h"

using namespace ostrel;
using namespace ostrel::test;

TEST(PassageRules, SheetHeightFromScreenAndKeyboard)
{
    struct Case {
        double screen;
        double keyboard;
        double height;
    };
    // Per the cases, the room above is the screen minus the keyboard minus 24. The sheet takes 0.9
    // of the screen below 500 and 0.92 from 500 on, is held up to 280, and never exceeds the room.
    // No room gives 0.
    const Case cases[] = {
        {450, 0, 405},   // 450 x 0.9, between 280 and 426
        {900, 0, 828},   // 900 x 0.92
        {300, 0, 276},   // the room above, which is below 280
        {700, 300, 376}, // the room above the keyboard caps 644
        {500, 0, 460},   // 0.92 from 500 on
        {499, 0, 449.1}, // 0.9 below
        {320, 0, 288},   // 0.9 of it, within 280 and the room of 296
        {310, 0, 280},   // 279 is held up to 280
        {0, 0, 0},
        {200, 300, 0}, // no room at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 with %2").arg(c.screen).arg(c.keyboard).toStdString());
        EXPECT_NEAR(passageSheetHeight(c.screen, c.keyboard), c.height, 1e-9);
    }
}

TEST(PassageRules, GridCellsAreAtMost56WideWithTheFewestColumns)
{
    struct Case {
        double width;
        int columns;
        double cellWidth;
    };
    // The gap is 6 and a cell is at most 56 wide, with the fewest columns that allow it. At 252,
    // four columns would give (252-18)/4 = 58.5, so five give (252-24)/5 = 45.6. At 62, one column
    // is too wide, so two give 28.
    const Case cases[] = {{252, 5, 45.6}, {56, 1, 56}, {62, 2, 28}, {118, 2, 56}, {20, 1, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const ChapterGridGeometry grid = chapterGridGeometry(c.width);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_NEAR(grid.cellWidth, c.cellWidth, 1e-9);
        EXPECT_NEAR(grid.cellHeight, c.cellWidth / 1.05, 1e-9);
    }
    const ChapterGridGeometry grid = chapterGridGeometry(252);
    // With five columns, cell 6 is in row 1, column 1: one cell plus one gap each way.
    EXPECT_EQ(grid.cell(6).topLeft(), QPointF(45.6 + 6, 45.6 / 1.05 + 6));
    // Fifty chapters fill ten rows, so ten cell heights plus nine gaps; zero chapters take no
    // height.
    EXPECT_NEAR(grid.height(50), 10 * 45.6 / 1.05 + 9 * 6, 1e-9);
    EXPECT_EQ(grid.height(0), 0);
}

TEST_F(PassageTest, BookSearchFindsNamesInEveryLanguageAndAliases)
{
    struct Case {
        const char *query;
        QStringList found;
    };
    const Case cases[] = {
        {"   ", {}},
        {"gen", {"gen"}},
        {"Song of Songs", {"sng"}},
        {"Psalm", {"psa"}},
        {"\ucc3d\uc138\uae30", {"gen"}},        // Korean
        {"\u042d\u0425\u041b\u042d\u041b", {"gen"}}, // Norvan, in capitals
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const QList<BookMeta> books = passageBooks(bible, QString::fromUtf8(c.query));
        // A blank query returns all 66 books in canonical order rather than no match.
        if (QString::fromUtf8(c.query).trimmed().isEmpty()) {
            ASSERT_EQ(books.size(), 66);
            EXPECT_EQ(books.first().id, "gen");
            EXPECT_EQ(books[39].id, "mat") << "the New Testament follows the Old";
            continue;
        }
        QStringList ids;
        for (const BookMeta &book : books)
            ids.append(book.id);
        EXPECT_EQ(ids, c.found);
    }
}
