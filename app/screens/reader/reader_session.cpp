/*
 * Keeps one reader's passage, open translations and loaded chapters, and runs its loads and moves
 * apart from any widget. The constructor works out the base-capable translations, the starting
 * list and any resume place. Each move updates the state, emits moved and passageChanged, and
 * calls startLoad, which starts load without waiting. A load takes the next generation number,
 * fetches the labels if still unknown, switches the base through the serial queue in useBase, then
 * loads the index, the base chapter and each other open translation in turn. It checks after every
 * await that it is still the latest, and only the latest stores its result and saves a reading
 * position.
 */
#include "app/screens/reader/reader_session.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/models/reading_position.h"
#include "app/models/verse_block.h"
#include "app/screens/reader/translation_list.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/parallel_chapter_loader.h"
#include "app/services/profiles/profile_service.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

// m_bookId, m_chapterNumber and m_focusVerse read m_inputs after it has been moved in. This works
// because m_inputs is declared before them.
ReaderSession::ReaderSession(const ScreenServices &services, ReaderInputs inputs, QObject *parent)
    : QObject(parent),
      m_services(&services),
      m_inputs(std::move(inputs)),
      m_profiles(services.profiles),
      m_bookId(m_inputs.bookId),
      m_chapterNumber(m_inputs.chapter),
      m_focusVerse(m_inputs.focusVerse)
{
    // Only what ships can be base: a translation whose text is missing is not offered.
    for (const QString &id : kBaseCapableTranslations) {
        // Only translations the Bible service reports as available go into m_baseCapable.
        if (bible().isAvailable(id))
            m_baseCapable.append(id);
    }
    // The starting list comes from the inputs' translations, the service's current translation and
    // the base-capable list.
    m_openTranslations = startingTranslations(m_inputs.translations, bible().translation(), m_baseCapable);
    // When the labels are known at once they are applied here; otherwise the first load fetches
    // them.
    if (const std::optional<ShippedTranslations> known = ShippedTranslations::known(m_services->assets))
        useLabels(*known);
    // Reopening the chapter last read (Continue reading, a restart) goes back to where the
    // reading stood in it.
    const std::shared_ptr<const ProfileData> data = m_profiles ? m_profiles->activeData() : nullptr;
    // A resume place needs no focus verse, the same book and chapter, and either a verse or an
    // offset above 0. A last position at offset 0 with no verse is left out, since a load saves
    // that anyway.
    if (!m_focusVerse && data && data->lastPosition && data->lastPosition->bookId == m_bookId &&
        data->lastPosition->chapter == m_chapterNumber &&
        (data->lastPosition->verse || data->lastPosition->scrollOffset > 0))
        m_resume = data->lastPosition;
    connect(&bible(), &BibleService::chosen, this, &ReaderSession::followChoice);
}

void ReaderSession::followChoice(const QString &id)
{
    // The chosen id is mapped to its primary slot first. A translation that cannot be base, or is
    // already base, is ignored.
    const QString base = m_labels.canonical(id);
    if (!m_baseCapable.contains(base) || m_openTranslations.value(0) == base)
        return;
    fireAndForget(setBase(base), QStringLiteral("Reader: "));
}

BibleService &ReaderSession::bible() const
{
    return *m_services->bible;
}

QString ReaderSession::bookName() const
{
    return m_book ? m_book->shortName : m_bookId;
}

std::optional<QString> ReaderSession::chapterCopy() const
{
    if (!m_chapter)
        return std::nullopt;
    QList<VerseLine> lines;
    lines.reserve(m_chapter->verses.size());
    for (const Verse &verse : m_chapter->verses)
        lines.append({verse.number, verse.plainText()});
    return copyVerseBlock(bookName(), m_chapterNumber, lines);
}

QString ReaderSession::passageTitle() const
{
    const QString chapter = QString::number(m_chapterNumber);
    return m_book ? m_book->shortName + QLatin1Char(' ') + chapter : chapter;
}

bool ReaderSession::hasPreviousChapter() const
{
    // Chapter 1 has no previous chapter.
    return m_chapterNumber >= 2;
}

bool ReaderSession::hasNextChapter() const
{
    // An unknown book, or a chapter count of 0, gives no next chapter.
    return m_book && m_chapterNumber < m_book->chapterCount;
}

QStringList ReaderSession::offeredTranslations() const
{
    return ostrel::offeredTranslations(m_services->isAdmin, m_baseCapable);
}

void ReaderSession::useLabels(const ShippedTranslations &labels)
{
    m_labels = labels;
    m_labelsKnown = true;
    // A text shipped twice is offered once, as the primary slot.
    m_baseCapable = labels.withoutDuplicates(m_baseCapable);
    m_openTranslations = labels.canonical(m_openTranslations);
}

void ReaderSession::start()
{
    startLoad();
}

void ReaderSession::startLoad()
{
    fireAndForget(load(), QStringLiteral("Reader: "));
}

QCoro::Task<> ReaderSession::useBase(QString base, quint64 generation)
{
    const Alive alive(this);
    // One switch at a time: a quick second change of the base waits for the first.
    SerialQueue::Turn turn = m_switches.join();
    const Completion<bool> ready = turn.ready();
    co_await ready;
    if (!alive || generation != m_loadGeneration)
        co_return; // a later move replaced this load meanwhile
    BibleService &service = bible();
    // No switch when the service already uses this base and has its index.
    if (service.translation() == base && service.index())
        co_return;
    auto task = service.useTranslation(base);
    co_await task;
}

QCoro::Task<> ReaderSession::load()
{
    // current captures this load's number; it turns false once the session is gone or a newer load
    // has started.
    const quint64 generation = ++m_loadGeneration;
    const Alive alive(this);
    const auto current = [&] { return alive && generation == m_loadGeneration; };
    m_loading = true;
    emit loadStarted();

    if (!m_labelsKnown) {
        auto labelsTask = ShippedTranslations::load(m_services->assets);
        const ShippedTranslations labels = co_await labelsTask;
        if (!alive)
            co_return;
        // Checked again after the await, since another load may have applied the labels meanwhile.
        if (!m_labelsKnown) {
            const QStringList before = m_openTranslations;
            useLabels(labels);
            emit translationsChanged();
            // When the labels changed the open list, this load's list is out of date, so a fresh
            // load replaces it.
            if (m_openTranslations != before && current()) {
                // The list this load was for changed: a load for the new one takes over.
                startLoad();
                co_return;
            }
        }
        if (!current())
            co_return;
    }

    // The passage and list are copied, so a move during the awaits does not change what this load
    // asks for.
    const QString bookId = m_bookId;
    const int chapterNumber = m_chapterNumber;
    const QStringList open = m_openTranslations;
    AssetSource *assets = m_services->assets;
    QPointer<BibleService> service = &bible();
    std::optional<Chapter> base;
    std::optional<BookMeta> book;
    QHash<QString, std::optional<Chapter>> parallel;
    try {
        auto switchTask = useBase(open.first(), generation);
        co_await switchTask;
        if (!current() || !service)
            co_return;
        if (!service->index()) {
            auto indexTask = service->loadIndex();
            co_await indexTask;
            if (!current() || !service)
                co_return;
        }
        auto chapterTask = service->loadChapter(bookId, chapterNumber);
        base = co_await chapterTask;
        if (!current() || !service)
            co_return;
        book = service->getBookById(bookId);
        const std::optional<QString> code = book ? std::optional<QString>(book->code) : std::nullopt;
        // Other translations load one after another from index 1. Without an index entry the book
        // code is none.
        for (qsizetype i = 1; i < open.size(); ++i) {
            auto task = ParallelChapterLoader::load(code, bookId, chapterNumber, open[i], assets);
            parallel.insert(open[i], co_await task);
            if (!current())
                co_return;
        }
    } catch (const std::exception &error) {
        if (!current())
            co_return;
        debugLog(QStringLiteral("Reader: %1 %2 not loaded: %3").arg(bookId).arg(chapterNumber).arg(QString::fromUtf8(error.what())));
        base.reset();
    }
    if (!current())
        co_return;

    m_loading = false;
    // A failed load clears the chapter and the parallel texts but keeps m_book.
    if (!base) {
        m_chapter.reset();
        m_parallel.clear();
        emit loadFinished();
        co_return;
    }
    m_chapter = std::move(base);
    m_book = std::move(book);
    m_parallel = std::move(parallel);
    emit passageChanged();
    // The resume place, while kept, is saved as is; otherwise the chapter is saved at offset 0.
    if (m_profiles) {
        m_profiles->keepReadingPosition(m_resume ? ReadingPosition::create(m_bookId, m_chapterNumber, m_resume->verse,
                                                                           m_resume->scrollOffset)
                                                 : ReadingPosition::create(m_bookId, m_chapterNumber));
    }
    emit loadFinished();
}

bool ReaderSession::goToChapter(int number)
{
    if (number < 1)
        return false;
    if (m_book && m_book->chapterCount > 0 && number > m_book->chapterCount)
        return false;
    m_chapterNumber = number;
    // Any move drops the resume place, so the next load saves offset 0.
    m_resume.reset();
    // The focus verse stays: the next chapter scrolls to the same verse number.
    emit moved();
    emit passageChanged();
    startLoad();
    return true;
}

std::optional<ReaderInputs> ReaderSession::selectPassage(const BookMeta &book, int chapter, bool noteOpen)
{
    if (book.id == m_bookId && chapter == m_chapterNumber)
        return std::nullopt;
    if (book.id != m_bookId && noteOpen) {
        // Another book with the note open: a new reader, keeping the open translations.
        ReaderInputs next = m_inputs;
        next.bookId = book.id;
        next.chapter = chapter;
        next.translations = m_openTranslations;
        next.focusVerse.reset();
        next.noteOpen = true;
        // The note is left empty here; the caller adds it.
        next.note.reset();
        return next;
    }
    m_bookId = book.id;
    m_book = book;
    m_chapterNumber = chapter;
    m_focusVerse.reset();
    m_resume.reset();
    emit moved();
    emit passageChanged();
    startLoad();
    return std::nullopt;
}

std::optional<ReaderInputs> ReaderSession::goToReference(const VerseReference &reference)
{
    if (reference.bookId == m_bookId) {
        m_focusVerse = reference.verse;
        ++m_focusSeq;
        m_resume.reset();
        // A chapter past a known end, or below 1, stays on the chapter shown and only refocuses.
        // While loading, no signal is sent.
        const bool pastTheEnd = m_book && m_book->chapterCount > 0 && reference.chapter > m_book->chapterCount;
        if (reference.chapter != m_chapterNumber && reference.chapter >= 1 && !pastTheEnd)
            goToChapter(reference.chapter);
        else if (!m_loading)
            emit refocusRequested(); // the new counter alone scrolls again
        return std::nullopt;
    }
    // Another book: a new reader on the base translation alone (the app's current one).
    ReaderInputs next = m_inputs;
    next.bookId = reference.bookId;
    next.chapter = reference.chapter;
    next.translations.reset();
    next.focusVerse = reference.verse;
    next.noteOpen = true;
    next.note.reset();
    return next;
}

QCoro::Task<> ReaderSession::setBase(QString id)
{
    const std::optional<QStringList> open = withBase(m_openTranslations, id);
    if (!open)
        co_return;
    m_openTranslations = *open;
    emit translationsChanged();
    // Unlike the moves, the reload is awaited here.
    auto reload = load();
    co_await reload;
}

QCoro::Task<> ReaderSession::toggleTranslation(QString id)
{
    const std::optional<QStringList> open = toggledTranslation(m_openTranslations, id, m_baseCapable);
    if (!open) {
        emit translationsChanged(); // the chips show the list as it stays
        co_return;
    }
    m_openTranslations = *open;
    emit translationsChanged();
    auto reload = load();
    co_await reload;
}

void ReaderSession::scrolled(double offset, std::optional<QString> verse)
{
    // Nothing is saved while a load runs, before any chapter shows, or without a profile service.
    if (m_loading || !m_chapter || !m_profiles)
        return;
    m_profiles->keepReadingPosition(ReadingPosition::create(m_bookId, m_chapterNumber, std::move(verse), offset));
}

} // namespace ostrel
