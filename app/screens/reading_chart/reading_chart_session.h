#pragma once

// The reading chart's state: the current translation's books (from its index) and how many
// chapters of each the active profile has marked read, following every change of the read
// marks and every switch of translation. It also runs "mark all" and "clear" for a book.
//
// Percentages are whole numbers, rounded down; a total of 0 gives 0.

#include "app/core/serial_queue.h"
#include "app/models/bible_index.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

namespace ostrel {

class BibleService;
class ProfileService;

class ReadingChartSession : public QObject {
    Q_OBJECT
public:
    // Old Testament books have an order below this, New Testament books this or above.
    static constexpr qint64 kFirstNewTestamentOrder = 40;

    ReadingChartSession(ProfileService *profiles, BibleService *bible, QObject *parent = nullptr);


    // Asks the Bible text service for the current index and takes its books; until there are
    // books (also when the index cannot be loaded) the chart has nothing to show.
    QCoro::Task<> load();
    bool hasBooks() const { return m_loaded; }
    const QList<BookMeta> &books() const { return m_books; }
    QList<BookMeta> oldTestament() const;
    QList<BookMeta> newTestament() const;
    std::optional<BookMeta> book(const QString &bookId) const;

    static int percent(int read, int total);
    static int chapters(const QList<BookMeta> &books);
    bool isRead(const QString &bookId, int chapter) const;
    // Read chapters among 1 to the book's chapter count.
    int readInBook(const BookMeta &book) const;
    int readIn(const QList<BookMeta> &books) const;
    // The lowest chapter not read, if any.
    std::optional<int> nextUnread(const BookMeta &book) const;

    // Toggles one chapter's mark (a long press), started without waiting.
    void toggle(const QString &bookId, int chapter);
    // Marks every chapter of the book read (or not), in order, writing only the chapters whose
    // flag differs, each saved before the next. Runs for one book go one at a time.
    QCoro::Task<> setAll(BookMeta book, bool read);
    // Whether a run of setAll for the book is under way or waiting.
    bool isRunning(const QString &bookId) const { return m_running.value(bookId) > 0; }

signals:
    // The books were (re)loaded.
    void booksChanged();
    // The read counts of these books changed (or their marks did).
    void readChanged(const QSet<QString> &bookIds);
    void runningChanged(const QString &bookId);

private:
    void recount();
    void setBooks(const QList<BookMeta> &books);
    void setRunning(const QString &bookId, int delta);

    QPointer<ProfileService> m_profiles;
    BibleService *m_bible;
    QList<BookMeta> m_books;
    bool m_loaded = false;
    QHash<QString, int> m_readCounts;
    QHash<QString, SerialQueue> m_runs;
    QHash<QString, int> m_running;
};

} // namespace ostrel
