#include "app/screens/reading_chart/reading_chart_session.h"

#include "app/core/async.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widget_tree/alive.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

ReadingChartSession::ReadingChartSession(ProfileService *profiles, BibleService *bible, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_bible(bible)
{
    if (profiles) {
        connect(profiles, &ProfileService::partsChanged, this, [this](ProfileService::Changes parts) {
            if (parts & (ProfileService::Change::readMarks | ProfileService::Change::profile))
                recount();
        });
    }
    // The settings name a new translation before its text has loaded: the chart follows the
    // text itself, and its book names with it.
    connect(bible, &BibleService::changed, this, [this] { fireAndForget(load(), QStringLiteral("Reading chart: ")); });
    // An index already loaded shows at once.
    if (bible->index())
        setBooks(bible->index()->books);
}

QCoro::Task<> ReadingChartSession::load()
{
    const Alive alive(this);
    BibleService *bible = m_bible;
    std::optional<BibleIndex> answered;
    try {
        // The task first, then the wait: a temporary inside the wait is not safe with this compiler.
        auto load = bible->loadIndex();
        BibleIndex index = co_await load;
        answered = std::move(index);
    } catch (const std::exception &) {
        // No index: the chart keeps what it has, or its spinner.
    }
    if (!alive)
        co_return;
    if (m_bible->index())
        setBooks(m_bible->index()->books);
    else if (answered)
        setBooks(answered->books);
}

namespace {

// The same books as the chart shows them (a reload of the same index changes nothing).
bool sameBooks(const QList<BookMeta> &a, const QList<BookMeta> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const BookMeta &x, const BookMeta &y) {
        return x.id == y.id && x.order == y.order && x.shortName == y.shortName && x.chapterCount == y.chapterCount;
    });
}

} // namespace

void ReadingChartSession::setBooks(const QList<BookMeta> &books)
{
    if (m_loaded && sameBooks(m_books, books))
        return;
    m_books = books;
    m_loaded = true;
    m_readCounts.clear();
    for (const BookMeta &book : m_books)
        m_readCounts.insert(book.id, readInBook(book));
    emit booksChanged();
}

QList<BookMeta> ReadingChartSession::oldTestament() const
{
    QList<BookMeta> books;
    for (const BookMeta &book : m_books) {
        if (book.order < kFirstNewTestamentOrder)
            books.append(book);
    }
    return books;
}

QList<BookMeta> ReadingChartSession::newTestament() const
{
    QList<BookMeta> books;
    for (const BookMeta &book : m_books) {
        if (book.order >= kFirstNewTestamentOrder)
            books.append(book);
    }
    return books;
}

std::optional<BookMeta> ReadingChartSession::book(const QString &bookId) const
{
    for (const BookMeta &book : m_books) {
        if (book.id == bookId)
            return book;
    }
    return std::nullopt;
}

int ReadingChartSession::percent(int read, int total)
{
    return total <= 0 ? 0 : int(std::floor(read * 100.0 / total));
}

int ReadingChartSession::chapters(const QList<BookMeta> &books)
{
    qint64 total = 0;
    for (const BookMeta &book : books)
        total += book.chapterCount;
    return int(total);
}

bool ReadingChartSession::isRead(const QString &bookId, int chapter) const
{
    return m_profiles && m_profiles->isChapterRead(bookId, chapter);
}

int ReadingChartSession::readInBook(const BookMeta &book) const
{
    const auto counted = m_readCounts.constFind(book.id);
    if (counted != m_readCounts.constEnd())
        return *counted;
    int read = 0;
    for (int chapter = 1; chapter <= book.chapterCount; ++chapter)
        read += isRead(book.id, chapter);
    return read;
}

int ReadingChartSession::readIn(const QList<BookMeta> &books) const
{
    int read = 0;
    for (const BookMeta &book : books)
        read += readInBook(book);
    return read;
}

std::optional<int> ReadingChartSession::nextUnread(const BookMeta &book) const
{
    for (int chapter = 1; chapter <= book.chapterCount; ++chapter) {
        if (!isRead(book.id, chapter))
            return chapter;
    }
    return std::nullopt;
}

void ReadingChartSession::recount()
{
    QSet<QString> changed;
    for (const BookMeta &book : m_books) {
        int read = 0;
        for (int chapter = 1; chapter <= book.chapterCount; ++chapter)
            read += isRead(book.id, chapter);
        if (m_readCounts.value(book.id, -1) != read)
            changed.insert(book.id);
        m_readCounts.insert(book.id, read);
    }
    // A mark can change without changing a count (a profile switch): everything is told.
    if (changed.isEmpty()) {
        for (const BookMeta &book : m_books)
            changed.insert(book.id);
    }
    emit readChanged(changed);
}

void ReadingChartSession::toggle(const QString &bookId, int chapter)
{
    if (m_profiles)
        fireAndForget(m_profiles->setChapterRead(bookId, chapter, !isRead(bookId, chapter)),
                      QStringLiteral("Reading chart: "));
}

void ReadingChartSession::setRunning(const QString &bookId, int delta)
{
    m_running[bookId] += delta;
    if (m_running[bookId] <= 0)
        m_running.remove(bookId);
    emit runningChanged(bookId);
}

QCoro::Task<> ReadingChartSession::setAll(BookMeta book, bool read)
{
    const Alive alive(this);
    // Another run for the book (Clear pressed during Mark all) waits until this one has ended,
    // so the two never read each other's half-written flags.
    SerialQueue queue = m_runs[book.id];
    SerialQueue::Turn turn = queue.join();
    setRunning(book.id, 1);
    const Completion<bool> ready = turn.ready();
    co_await ready;
    for (int chapter = 1; chapter <= book.chapterCount; ++chapter) {
        if (!alive)
            co_return;
        if (!m_profiles)
            break;
        if (m_profiles->isChapterRead(book.id, chapter) == read)
            continue; // the mark and its time stay as they are
        auto save = m_profiles->setChapterRead(book.id, chapter, read);
        co_await save;
    }
    if (alive)
        setRunning(book.id, -1);
}

} // namespace ostrel
