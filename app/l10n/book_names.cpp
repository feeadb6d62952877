/*
 * Builds the book-name lookup behind the book search. A fixed table of book ids with English,
 * Korean and Norvan names is turned once into a hash keyed by id, a few books get extra alias
 * names, and fold() brings both query and names to one search form. bookMatchesQuery gathers every
 * name a book has and accepts the book when any folded name contains the folded query, so a search
 * works in all three languages whatever the UI language is.
 */
#include "app/l10n/book_names.h"

namespace ostrel {

namespace {

// One source row. The char16_t literals hold the Korean and Cyrillic names as UTF-16, so fromUtf16
// reads them straight into QStrings without a UTF-8 decoding step.
struct Row {
    const char16_t *id;
    const char16_t *english;
    const char16_t *korean;
    const char16_t *norvan;
};

// clang-format off
constexpr Row kRows[] = {
    {u"gen", u"Genesis",         u"창세기",     u"Эхлэл"},
    {u"exo", u"Exodus",          u"출애굽기",   u"Чөлөөлөгдсөн\u00A0нь"},
    {u"lev", u"Leviticus",       u"레위기",     u"Левит"},
    {u"num", u"Numbers",         u"민수기",     u"Тооллого"},
    {u"deu", u"Deuteronomy",     u"신명기",     u"Дэд хууль"},
    {u"jos", u"Joshua",          u"여호수아",   u"Иошуа"},
    {u"jdg", u"Judges",          u"사사기",     u"Шүүгчид"},
    {u"rut", u"Ruth",            u"룻기",       u"Рут"},
    {u"1sa", u"1 Samuel",        u"사무엘상",   u"Шимүүлийн дээд"},
    {u"2sa", u"2 Samuel",        u"사무엘하",   u"Шимүүлийн доод"},
    {u"1ki", u"1 Kings",         u"열왕기상",   u"Хаадын дээд"},
    {u"2ki", u"2 Kings",         u"열왕기하",   u"Хаадын доод"},
    {u"1ch", u"1 Chronicles",    u"역대상",     u"Шастирын дээд"},
    {u"2ch", u"2 Chronicles",    u"역대하",     u"Шастирын доод"},
    {u"ezr", u"Ezra",            u"에스라",     u"Езра"},
    {u"neh", u"Nehemiah",        u"느헤미야",   u"Нехемиа"},
    {u"est", u"Esther",          u"에스더",     u"Естер"},
    {u"job", u"Job",             u"욥기",       u"Иов"},
    {u"psa", u"Psalms",          u"시편",       u"Дуулал"},
    {u"pro", u"Proverbs",        u"잠언",       u"Сургаалт үгс"},
    {u"ecc", u"Ecclesiastes",    u"전도서",     u"Номлогч"},
    {u"sng", u"Song",            u"아가",       u"Дууны дуун"},
    {u"isa", u"Isaiah",          u"이사야",     u"Исаиа"},
    {u"jer", u"Jeremiah",        u"예레미야",   u"Иеремиа"},
    {u"lam", u"Lamentations",    u"예레미야애가", u"Гашуудал"},
    {u"ezk", u"Ezekiel",         u"에스겔",     u"Езекиел"},
    {u"dan", u"Daniel",          u"다니엘",     u"Даниел"},
    {u"hos", u"Hosea",           u"호세아",     u"Хосеа"},
    {u"jol", u"Joel",            u"요엘",       u"Иоел"},
    {u"amo", u"Amos",            u"아모스",     u"Амос"},
    {u"oba", u"Obadiah",         u"오바댜",     u"Обадиа"},
    {u"jon", u"Jonah",           u"요나",       u"Иона"},
    {u"mic", u"Micah",           u"미가",       u"Мика"},
    {u"nam", u"Nahum",           u"나훔",       u"Нахум"},
    {u"hab", u"Habakkuk",        u"하박국",     u"Хабаккук"},
    {u"zep", u"Zephaniah",       u"스바냐",     u"Зефаниа"},
    {u"hag", u"Haggai",          u"학개",       u"Хаггай"},
    {u"zec", u"Zechariah",       u"스가랴",     u"Зехариа"},
    {u"mal", u"Malachi",         u"말라기",     u"Малахи"},
    {u"mat", u"Matthew",         u"마태복음",   u"Матай"},
    {u"mrk", u"Mark",            u"마가복음",   u"Марк"},
    {u"luk", u"Luke",            u"누가복음",   u"Лук"},
    {u"jhn", u"John",            u"요한복음",   u"Иохан"},
    {u"act", u"Acts",            u"사도행전",   u"Үйлс"},
    {u"rom", u"Romans",          u"로마서",     u"Ром"},
    {u"1co", u"1 Corinthians",   u"고린도전서", u"Коринтын дээд"},
    {u"2co", u"2 Corinthians",   u"고린도후서", u"Коринтын доод"},
    {u"gal", u"Galatians",       u"갈라디아서", u"Галат"},
    {u"eph", u"Ephesians",       u"에베소서",   u"Ефес"},
    {u"php", u"Philippians",     u"빌립보서",   u"Филиппой"},
    {u"col", u"Colossians",      u"골로새서",   u"Колоссай"},
    {u"1th", u"1 Thessalonians", u"데살로니가전서", u"Тесалоникийн дээд"},
    {u"2th", u"2 Thessalonians", u"데살로니가후서", u"Тесалоникийн доод"},
    {u"1ti", u"1 Timothy",       u"디모데전서", u"Тимотейн дээд"},
    {u"2ti", u"2 Timothy",       u"디모데후서", u"Тимотейн доод"},
    {u"tit", u"Titus",           u"디도서",     u"Тит"},
    {u"phm", u"Philemon",        u"빌레몬서",   u"Филемон"},
    {u"heb", u"Hebrews",         u"히브리서",   u"Еврей"},
    {u"jas", u"James",           u"야고보서",   u"Иаков"},
    {u"1pe", u"1 Peter",         u"베드로전서", u"Петрийн дээд"},
    {u"2pe", u"2 Peter",         u"베드로후서", u"Петрийн доод"},
    {u"1jn", u"1 John",          u"요한일서",   u"Иоханы нэгдүгээр"},
    {u"2jn", u"2 John",          u"요한이서",   u"Иоханы хоёрдугаар"},
    {u"3jn", u"3 John",          u"요한삼서",   u"Иоханы гуравдугаар"},
    {u"jud", u"Jude",            u"유다서",     u"Иуда"},
    {u"rev", u"Revelation",      u"요한계시록", u"Илчлэлт"},
};
// clang-format on

QString text(const char16_t *utf16) { return QString::fromUtf16(utf16); }

} // namespace

const QHash<QString, BookNames> &bookNameTable()
{
    // The lambda builds the table on the first call only and the result lives for the rest of the
    // program. C++ runs this initialisation once even when threads race, so the returned reference
    // stays valid.
    static const QHash<QString, BookNames> table = [] {
        QHash<QString, BookNames> out;
        // Reserving room for every row up front avoids rehashing while the rows go in.
        out.reserve(std::size(kRows));
        for (const Row &row : kRows)
            out.insert(text(row.id), BookNames{text(row.english), text(row.korean), text(row.norvan)});
        return out;
    }();
    return table;
}

QStringList bookAliases(const QString &bookId)
{
    // Ids compare exactly, so only the lower-case ids used by the table find aliases; "PSA" gets
    // none.
    if (bookId == QLatin1String("psa"))
        return {QStringLiteral("Psalm")};
    if (bookId == QLatin1String("sng"))
        return {QStringLiteral("Song of Songs"), QStringLiteral("Song of Solomon")};
    if (bookId == QLatin1String("jhn"))
        return {QStringLiteral("Gospel of John")};
    return {};
}

QString fold(const QString &text)
{
    QString out = text;
    // No-break spaces, as in the Norvan name of exo, become plain spaces so that a query typed
    // with an ordinary space still matches.
    out.replace(QChar(0x00A0), QLatin1Char(' '));
    out.remove(QChar(0x00AB));
    out.remove(QChar(0x00BB));
    // Guillemets are already gone when lower-casing and trimming run, so " «Дуулал» " ends as
    // "дуулал".
    return out.toLower().trimmed();
}

bool bookMatchesQuery(const BookMeta &book, const QString &query)
{
    // The query is folded once here; each candidate name is folded inside the loop.
    const QString needle = fold(query);
    // An empty or all-blank query, or one made only of guillemets, keeps every book in the list.
    if (needle.isEmpty())
        return true;

    QStringList candidates{book.shortName, book.longName};
    const auto &table = bookNameTable();
    // The lookup uses the id as given and is case-sensitive. An id missing from the table leaves
    // only the index names and aliases to search.
    if (auto it = table.constFind(book.id); it != table.constEnd())
        candidates << it->english << it->korean << it->norvan;
    candidates << bookAliases(book.id);

    // This is a substring test, not a prefix test. The query "song of s" matches sng through the
    // alias "Song of Solomon", while the table name "Song" alone does not contain it.
    for (const QString &name : std::as_const(candidates)) {
        if (fold(name).contains(needle))
            return true;
    }
    // Reached only when no candidate contains the needle.
    return false;
}

} // namespace ostrel
