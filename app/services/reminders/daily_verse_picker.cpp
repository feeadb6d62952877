/*
 * Picks a random daily verse: a weighted book and chapter, then one non-empty verse read from the
 * primary translation's chapter JSON or from an English bundle. pick calls pickInChapter up to
 * kTries times. pickInChapter routes by the normalised translation and swallows StoredDataError,
 * while loadString and englishBundle turn AssetError into no result. Bundles and primary book
 * names are cached per picker, and only after a successful read.
 */
#include "app/services/reminders/daily_verse_picker.h"
#include "app/core/json.h"

#include "app/l10n/languages.h"
#include "app/models/bible_chapter.h"
#include "app/models/bible_text_display.h"
#include "app/services/bible/bible_assets.h"
#include "app/services/reminders/encouraging_books.h"
#include "app/services/bible/gz_json_asset.h"

namespace ostrel {

namespace {
// Stored inside each decoded bundle to carry its catalog, where englishBookName looks for it.
const std::string kCatalogKey = "_catalog";
// Namespaces primary-translation book names in m_bookNames, as "hlv:psa".
const QString kPrimaryNamePrefix = QStringLiteral("hlv:");
} // namespace

DailyVersePicker::DailyVersePicker(AssetSource *assets) : m_assets(assets) {}

DailyVersePicker &DailyVersePicker::shared()
{
    static DailyVersePicker *picker = new DailyVersePicker(); // lives for the whole process
    return *picker;
}

AssetSource &DailyVersePicker::assets() const
{
    return m_assets ? *m_assets : AssetSource::shared();
}

bool DailyVersePicker::ships(const QString &translation) const
{
    return bible_assets::isShipped(assets(), translation);
}

QCoro::Task<std::optional<DailyVerse>> DailyVersePicker::pick(RandomSource &random, QString translation)
{
    // Each try draws a fresh book and chapter, so one empty or damaged chapter does not end the
    // pick.
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const QString book = pickEncouragingBook(random);
        // below(n) plus one gives chapters 1 to n: for psa, below(150) gives 0-149, so chapters
        // 1-150.
        const qint64 chapter = random.below(encouragingChapterCount(book)) + 1;
        std::optional<DailyVerse> verse = co_await pickInChapter(book, chapter, random, translation);
        if (verse)
            co_return verse;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<DailyVerse>> DailyVersePicker::pickInChapter(QString bookId, qint64 chapter,
                                                                       RandomSource &random, QString translation)
{
    const QString id = normalizeTranslation(translation);
    try {
        // The primary id reads per-chapter files; every other id reads its English bundle under
        // the normalised id.
        if (id == translation::kHlv)
            co_return co_await pickPrimary(bookId, chapter, random);
        co_return co_await pickEnglish(bookId, chapter, random, id);
    } catch (const StoredDataError &) {
        // A damaged asset only spoils this try.
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<DailyVerse>> DailyVersePicker::pickPrimary(QString bookId, qint64 chapter,
                                                                     RandomSource &random)
{
    const std::optional<QString> text = co_await loadString(bible_assets::chapterPath(bookId, chapter));
    if (!text)
        co_return std::nullopt;
    const PlainJson value = json::parsePlain(text->toUtf8(), bible_assets::chapterPath(bookId, chapter));
    QList<Verse> verses;
    // A chapter without a verses array, or with only non-object or textless items, ends with no
    // verse.
    if (const PlainJson *list = json::optArray(json::requireObject(value, "chapter"), "verses")) {
        for (const PlainJson &item : *list) {
            if (!item.is_object())
                continue;
            Verse verse = Verse::fromJson(item);
            if (!verse.plainText().isEmpty())
                verses.append(std::move(verse));
        }
    }
    if (verses.isEmpty())
        co_return std::nullopt;
    // The draw is uniform over the kept verses only, so skipped entries are never picked.
    const Verse &verse = verses[random.below(int(verses.size()))];
    const QString number = verse.number;
    const QString plain = verse.plainText();
    const QString bookName = co_await primaryBookName(bookId);
    co_return DailyVerse{translation::kHlv, bookId, bookName, chapter, number, plain};
}

QCoro::Task<std::optional<DailyVerse>> DailyVersePicker::pickEnglish(QString bookId, qint64 chapter,
                                                                     RandomSource &random, QString translation)
{
    const std::shared_ptr<const Json> bundle = co_await englishBundle(translation);
    if (!bundle)
        co_return std::nullopt;
    // Bundle keys use the upper-case code and the chapter, as "PSA_23" for psa chapter 23.
    const QString code = bookId.toUpper();
    const auto chapters = bundle->find("chapters");
    if (chapters == bundle->end() || !chapters->is_object())
        co_return std::nullopt;
    const auto entry = chapters->find(ss(code + u'_' + QString::number(chapter)));
    if (entry == chapters->end() || !entry->is_object())
        co_return std::nullopt;

    // Candidates in the order the bundle stores them.
    QList<const Json *> texts;
    QStringList numbers;
    // Keys are verse labels; numbers and texts are appended together, so one index picks a
    // matching label and text.
    for (auto it = entry->begin(); it != entry->end(); ++it) {
        // Non-string or empty values are skipped, so a verse without text is never chosen.
        if (it.value().is_string() && !it.value().get_ref<const std::string &>().empty()) {
            numbers.append(qs(it.key()));
            texts.append(&it.value());
        }
    }
    if (texts.isEmpty())
        co_return std::nullopt;
    const int index = random.below(int(texts.size()));
    // The translation is already normalised here; the book name falls back to the code, as "PSA".
    co_return DailyVerse{translation, bookId, englishBookName(*bundle, code), chapter, numbers[index],
                         qs(texts[index]->get_ref<const std::string &>())};
}

QCoro::Task<std::shared_ptr<const Json>> DailyVersePicker::englishBundle(QString translation)
{
    // Only successful reads are stored, so a hit is never a null bundle.
    if (auto cached = m_englishBundles.value(translation))
        co_return cached;
    try {
        const QString path = bible_assets::bundlePath(translation);
        const QByteArray bytes = co_await loadGzAsset(path, &assets());
        // The ordered form keeps each chapter's verses in their stored order.
        auto bundle = std::make_shared<Json>(json::parse(bytes, path));
        json::requireObject(*bundle, "bundle");
        const QString catalogPath = bible_assets::catalogPath(translation);
        // A missing catalog only costs the display names, which englishBookName then answers with
        // the code.
        if (const std::optional<QString> catalog = co_await loadString(catalogPath))
            (*bundle)[kCatalogKey] = json::parse(*catalog, catalogPath);
        // Cached only after both bundle and catalog are read, so any failure above leads to a
        // fresh read on the next call.
        m_englishBundles.insert(translation, bundle);
        co_return bundle;
    } catch (const AssetError &) {
        // Not cached: the next call reads again.
    } catch (const StoredDataError &) {
    }
    co_return std::shared_ptr<const Json>();
}

QString englishBookName(const Json &bundle, const QString &code)
{
    // Each missing or wrongly typed step answers with the code itself.
    const auto catalog = bundle.find(kCatalogKey);
    if (catalog == bundle.end() || !catalog->is_object())
        return code;
    const auto books = catalog->find("books");
    if (books == catalog->end() || !books->is_object())
        return code;
    const auto names = books->find(ss(code));
    if (names == books->end() || !names->is_array() || names->empty())
        return code;
    const Json &first = names->front();
    // A first name that is not a string is returned as its JSON text.
    return first.is_string() ? qs(first.get_ref<const std::string &>()) : qs(first.dump());
}

QCoro::Task<QString> DailyVersePicker::primaryBookName(QString bookId)
{
    const QString key = kPrimaryNamePrefix + bookId;
    if (auto it = m_bookNames.constFind(key); it != m_bookNames.constEnd())
        co_return *it;
    // The index is read again on every miss, since a failure or an unknown book stores nothing.
    const std::optional<QString> text = co_await loadString(bible_assets::indexPath());
    if (!text)
        co_return bookId;
    try {
        const PlainJson index = json::parsePlain(text->toUtf8());
        const PlainJson *books = json::optArray(json::requireObject(index, "index"), "books");
        if (!books)
            co_return bookId;
        for (const PlainJson &book : *books) {
            if (!book.is_object())
                continue;
            const auto id = book.find("id");
            if (id == book.end() || !id->is_string() || qs(id->get_ref<const std::string &>()) != bookId)
                continue;
            // A missing shortName falls back to the id, which then goes through usfmDisplayText
            // like a stored name.
            const QString name = usfmDisplayText(json::optString(book, "shortName").value_or(bookId));
            m_bookNames.insert(key, name);
            co_return name;
        }
    } catch (const StoredDataError &) {
        // An unreadable index names the book by its id.
    }
    co_return bookId;
}

QCoro::Task<std::optional<QString>> DailyVersePicker::loadString(QString path)
{
    try {
        // Only an AssetError becomes none; any other exception passes to the caller.
        co_return co_await assets().loadString(path);
    } catch (const AssetError &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<DailyVerse>> pickDailyVerse(RandomSource &random, QString translation)
{
    // Every call goes through one picker, so its bundle and name caches serve the whole process.
    return DailyVersePicker::shared().pick(random, std::move(translation));
}

} // namespace ostrel
