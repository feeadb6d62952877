/*
 * Checks the per-book name table in English, Korean and Norvan, the alias lists, the fold function
 * that makes search forms, and bookMatchesQuery, which matches a query against a BookMeta. Table
 * and alias functions are read directly. The matching cases mix table names, aliases and the
 * BookMeta's own short and long names, so a change to any one source shows up here.
 */
#include "app/l10n/book_names.h"

#include "app/models/book_codes.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// Builds a BookMeta whose code is the id in capitals; the default names "X" and "Y" keep the
// book's own names out of the way, so a match comes from the table or aliases unless a case passes
// its own names.
BookMeta book(const QString &id, const QString &shortName = "X", const QString &longName = "Y")
{
    BookMeta meta;
    meta.id = id;
    meta.code = id.toUpper();
    meta.shortName = shortName;
    meta.longName = longName;
    return meta;
}

// The no-break space U+00A0, used to check that fold and matching treat it like a plain space.
const QString kNbsp = QString(QChar(0x00A0));

} // namespace

// Every canonical id must have a row and the table holds exactly 66 rows, so with 66 distinct
// canonical ids no extra keys can sit in the table.
TEST(BookNames, EveryCanonicalBookHasThreeNames)
{
    const auto &table = bookNameTable();
    EXPECT_EQ(table.size(), 66);
    for (const QString &id : canonicalBookIds()) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(table.contains(id));
        const BookNames &names = table[id];
        // Trimming first means a name made only of whitespace counts as missing.
        EXPECT_FALSE(names.english.trimmed().isEmpty());
        EXPECT_FALSE(names.korean.trimmed().isEmpty());
        EXPECT_FALSE(names.norvan.trimmed().isEmpty());
    }
}

TEST(BookNames, KnownRowsStandAsGiven)
{
    struct Row {
        const char *id;
        QString english, korean, norvan;
    };
    // The Exodus row holds a no-break space inside its Norvan name, so the table keeps it as
    // stored rather than folded.
    const Row rows[] = {
        {"gen", "Genesis", "창세기", "Эхлэл"},
        {"exo", "Exodus", "출애굽기", "Чөлөөлөгдсөн" + kNbsp + "нь"},
        {"1sa", "1 Samuel", "사무엘상", "Шимүүлийн дээд"},
        {"psa", "Psalms", "시편", "Дуулал"},
        {"sng", "Song", "아가", "Дууны дуун"},
        {"rev", "Revelation", "요한계시록", "Илчлэлт"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.id);
        const BookNames names = bookNameTable().value(row.id);
        EXPECT_EQ(names.english, row.english);
        EXPECT_EQ(names.korean, row.korean);
        EXPECT_EQ(names.norvan, row.norvan);
    }
    // Aliases are extra English names; a book with none gives an empty list.
    EXPECT_EQ(bookAliases("psa"), QStringList{"Psalm"});
    EXPECT_EQ(bookAliases("sng"), (QStringList{"Song of Songs", "Song of Solomon"}));
    EXPECT_EQ(bookAliases("jhn"), QStringList{"Gospel of John"});
    EXPECT_TRUE(bookAliases("gen").isEmpty());
}

TEST(BookNames, FoldMakesTheSearchForm)
{
    // fold trims, lowercases Cyrillic as well as Latin, drops guillemets and turns the no-break
    // space into a plain space; a string of only such spaces folds to empty.
    EXPECT_EQ(fold("  «ЧӨЛӨӨЛӨГДСӨН" + kNbsp + "НЬ» "), "чөлөөлөгдсөн нь");
    EXPECT_EQ(fold("Song OF Songs"), "song of songs");
    EXPECT_EQ(fold(kNbsp + " " + kNbsp), "");
}

TEST(BookNames, QueriesMatchInAnyLanguage)
{
    struct Case {
        const char *name;
        BookMeta book;
        QString query;
        bool expected;
    };
    // An empty or blank query matches every book; otherwise the folded query may match anywhere
    // inside a name, so "ESIS" finds Genesis. Aliases count only for their own book, and an id
    // without a table row still matches through its own names.
    const Case cases[] = {
        {"only spaces match", book("gen"), "   ", true},
        {"empty matches", book("rev"), "", true},
        {"english prefix", book("gen"), "gen", true},
        {"english in the middle", book("gen"), "ESIS", true},
        {"korean", book("gen"), "창세", true},
        {"norvan in capitals", book("gen"), "ЭХЛЭЛ", true},
        {"norvan with a plain space", book("exo"), "чөлөөлөгдсөн нь", true},
        {"norvan with the no-break space", book("exo"), "Чөлөөлөгдсөн" + kNbsp + "нь", true},
        {"guillemets in the query", book("psa"), "«Дуулал»", true},
        {"alias Song of Songs", book("sng"), "Song of Songs", true},
        {"alias Song of Solomon, first words", book("sng"), "song of sol", true},
        {"alias Psalm", book("psa"), "psalm", true},
        {"alias Gospel of John", book("jhn"), "gospel", true},
        {"index short name", book("gen", "Bereshit", "In the beginning"), "beresh", true},
        {"index long name", book("gen", "Bereshit", "In the beginning"), "the begin", true},
        {"index name of a book without a row", book("xyz", "Extra", "Extra Book"), "extra", true},
        {"no match", book("gen"), "exodus", false},
        {"alias of another book", book("psa"), "gospel", false},
        {"book without a row", book("xyz"), "gen", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bookMatchesQuery(c.book, c.query), c.expected);
    }
}
