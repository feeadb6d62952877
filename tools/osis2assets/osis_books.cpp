/*
 * Maps OSIS book ids to the 66 canonical books and recognises deuterocanonical ids. A constant
 * table in canonical order feeds a hash, built on first lookup, from OSIS id to the book's order,
 * id, code and English name. canonicalBook answers from that hash, while isDeuterocanonical checks
 * a separate set, so an id found in neither is unknown to both.
 */
#include "tools/osis2assets/osis_books.h"

#include <QHash>
#include <QSet>

#include <array>

namespace ostrel::osis {
namespace {

struct Row {
    const char *osisId;
    const char *code;
    const char *englishName;
};

// Canonical order; position + 1 is a book's order.
constexpr std::array<Row, 66> kBooks{{
    {"Gen", "GEN", "Genesis"},       {"Exod", "EXO", "Exodus"},
    {"Lev", "LEV", "Leviticus"},     {"Num", "NUM", "Numbers"},
    {"Deut", "DEU", "Deuteronomy"},  {"Josh", "JOS", "Joshua"},
    {"Judg", "JDG", "Judges"},       {"Ruth", "RUT", "Ruth"},
    {"1Sam", "1SA", "1 Samuel"},     {"2Sam", "2SA", "2 Samuel"},
    {"1Kgs", "1KI", "1 Kings"},      {"2Kgs", "2KI", "2 Kings"},
    {"1Chr", "1CH", "1 Chronicles"}, {"2Chr", "2CH", "2 Chronicles"},
    {"Ezra", "EZR", "Ezra"},         {"Neh", "NEH", "Nehemiah"},
    {"Esth", "EST", "Esther"},       {"Job", "JOB", "Job"},
    {"Ps", "PSA", "Psalms"},         {"Prov", "PRO", "Proverbs"},
    {"Eccl", "ECC", "Ecclesiastes"}, {"Song", "SNG", "Song of Solomon"},
    {"Isa", "ISA", "Isaiah"},        {"Jer", "JER", "Jeremiah"},
    {"Lam", "LAM", "Lamentations"},  {"Ezek", "EZK", "Ezekiel"},
    {"Dan", "DAN", "Daniel"},        {"Hos", "HOS", "Hosea"},
    {"Joel", "JOL", "Joel"},         {"Amos", "AMO", "Amos"},
    {"Obad", "OBA", "Obadiah"},      {"Jonah", "JON", "Jonah"},
    {"Mic", "MIC", "Micah"},         {"Nah", "NAM", "Nahum"},
    {"Hab", "HAB", "Habakkuk"},      {"Zeph", "ZEP", "Zephaniah"},
    {"Hag", "HAG", "Haggai"},        {"Zech", "ZEC", "Zechariah"},
    {"Mal", "MAL", "Malachi"},       {"Matt", "MAT", "Matthew"},
    {"Mark", "MRK", "Mark"},         {"Luke", "LUK", "Luke"},
    {"John", "JHN", "John"},         {"Acts", "ACT", "Acts"},
    {"Rom", "ROM", "Romans"},        {"1Cor", "1CO", "1 Corinthians"},
    {"2Cor", "2CO", "2 Corinthians"}, {"Gal", "GAL", "Galatians"},
    {"Eph", "EPH", "Ephesians"},     {"Phil", "PHP", "Philippians"},
    {"Col", "COL", "Colossians"},    {"1Thess", "1TH", "1 Thessalonians"},
    {"2Thess", "2TH", "2 Thessalonians"}, {"1Tim", "1TI", "1 Timothy"},
    {"2Tim", "2TI", "2 Timothy"},    {"Titus", "TIT", "Titus"},
    {"Phlm", "PHM", "Philemon"},     {"Heb", "HEB", "Hebrews"},
    {"Jas", "JAS", "James"},         {"1Pet", "1PE", "1 Peter"},
    {"2Pet", "2PE", "2 Peter"},      {"1John", "1JN", "1 John"},
    {"2John", "2JN", "2 John"},      {"3John", "3JN", "3 John"},
    {"Jude", "JUD", "Jude"},         {"Rev", "REV", "Revelation"},
}};

// The hash is filled the first time it is needed, with each row's index plus one as its order:
// "1Sam" sits at index 8 and gets order 9. Later calls return the same hash.
const QHash<QString, CanonicalBook> &table()
{
    static const QHash<QString, CanonicalBook> books = [] {
        QHash<QString, CanonicalBook> out;
        for (size_t i = 0; i < kBooks.size(); ++i) {
            const Row &row = kBooks[i];
            out.insert(QString::fromLatin1(row.osisId),
                       {int(i) + 1, QString::fromLatin1(row.osisId), QString::fromLatin1(row.code),
                        QString::fromLatin1(row.englishName)});
        }
        return out;
    }();
    return books;
}

} // namespace

// The lookup is exact and case-sensitive: "Gen" yields Genesis with order 1 and code "GEN", while
// "gen" or "Genesis" yields nothing.
std::optional<CanonicalBook> canonicalBook(const QString &osisId)
{
    auto it = table().constFind(osisId);
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

// Only the listed ids answer true; canonical ids such as "Ps" do not, so the reader tests
// canonicalBook first and treats a match here as a book to pass over.
bool isDeuterocanonical(const QString &osisId)
{
    static const QSet<QString> ids{
        "Tob",   "Jdt",   "EsthGr", "AddEsth", "Wis",  "Sir",   "Bar",   "EpJer", "PrAzar",
        "Sus",   "Bel",   "DanGr",  "AddDan",  "SgThree", "1Macc", "2Macc", "3Macc", "4Macc",
        "1Esd",  "2Esd",  "PrMan",  "AddPs",   "Ps151", "EpLao", "Odes",  "PssSol",
    };
    return ids.contains(osisId);
}

} // namespace ostrel::osis
