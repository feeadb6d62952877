#pragma once

// The state of one reader and its rules, apart from the widgets that show it: the book and
// chapter shown, the open translations (base first), the chapters loaded for them, the focus
// verse, the reading position, and every loading and navigation rule.
//
// Loading: every move (another chapter, book or translation list) starts a load, and the load
// started last wins: an earlier one that ends later stores nothing. A chapter that cannot be
// read leaves no chapter (the screen says so), and the next move tries again. A load that ends
// after the session has gone stores nothing. Switches of the base translation take turns in
// a serial queue; a load that a later one replaced while it waited switches nothing.
//
// Reading position: each finished load saves the chapter at offset 0, and each scroll of a
// shown chapter saves its offset and the verse at the top of the view; while a load runs,
// scrolling (the jump to the top of a new chapter included) saves nothing, so a move never
// stores the old chapter at offset 0. A reader opened without a focus verse on the chapter of
// the last reading position starts where that reading stood (resumePlace): its first load
// keeps that place rather than saving offset 0.
//
// A translation the user chooses for reading elsewhere (BibleService::chosen) becomes the
// base of every open reader.
//
// Labels: the translations are named from their shipped data (shipped_translations.h); a
// translation shipped twice stands as the primary slot.

#include "app/core/serial_queue.h"
#include "app/models/bible_chapter.h"
#include "app/models/bible_index.h"
#include "app/models/reading_position.h"
#include "app/models/verse_reference.h"
#include "app/screens/reader/reader_inputs.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/shipped_translations.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <utility>

namespace ostrel {

class ReaderSession : public QObject {
    Q_OBJECT
public:
    // Starts on `inputs`, working on `services` (which outlive it); the first load starts with
    // start().
    ReaderSession(const ScreenServices &services, ReaderInputs inputs, QObject *parent = nullptr);

    const ScreenServices &services() const { return *m_services; }
    const ReaderInputs &inputs() const { return m_inputs; }
    ProfileService *profiles() const { return m_profiles; }
    BibleService &bible() const;

    // The passage.
    const QString &bookId() const { return m_bookId; }
    int chapterNumber() const { return m_chapterNumber; }
    // The book's index entry, set by each load (and by a passage chosen from the index).
    const std::optional<BookMeta> &book() const { return m_book; }
    // The book's short name, or its id when the book is not in the index.
    QString bookName() const;
    // "Genesis 1", or the chapter number alone when the book is not in the index.
    QString passageTitle() const;
    // The base chapter in its copy form; none while no chapter shows.
    std::optional<QString> chapterCopy() const;
    bool hasPreviousChapter() const;
    bool hasNextChapter() const;
    VerseReference referenceOf(const QString &verse) const { return {m_bookId, m_chapterNumber, verse}; }

    // What the last finished load stored.
    bool isLoading() const { return m_loading; }
    // The base chapter; none before the first load ends and after a failed one.
    const std::optional<Chapter> &chapter() const { return m_chapter; }
    // The other open translations' chapters; none for one without text on this device.
    const QHash<QString, std::optional<Chapter>> &parallel() const { return m_parallel; }

    // The open translations, base first; those the panel offers, and those that can be base.
    const QStringList &openTranslations() const { return m_openTranslations; }
    QStringList offeredTranslations() const;
    const QStringList &baseCapableTranslations() const { return m_baseCapable; }
    const ShippedTranslations &labels() const { return m_labels; }

    // The verse to scroll to once a chapter shows, and the counter that asks for it again.
    const std::optional<QString> &focusVerse() const { return m_focusVerse; }
    int focusSeq() const { return m_focusSeq; }
    // The place in the chapter where the reading stood when this reader opened on it, until
    // taken or until a move; none for a reader opened elsewhere or at a verse.
    const std::optional<ReadingPosition> &resumePlace() const { return m_resume; }
    std::optional<ReadingPosition> takeResumePlace() { return std::exchange(m_resume, std::nullopt); }

    // The first load.
    void start();
    // Another chapter of this book; false (nothing happens) below 1 or past the book's end.
    bool goToChapter(int number);
    // A passage from the passage panel. Another book while the note pane is open gives way to
    // a new reader: the answer is its inputs (the caller adds the note). Otherwise the move
    // happens here (nothing for the passage shown) and the answer is none.
    std::optional<ReaderInputs> selectPassage(const BookMeta &book, int chapter, bool noteOpen);
    // A note's linked verse. In this book: the verse becomes the focus verse, asked for again,
    // in its chapter. In another book: the answer is the inputs of the new reader, on this
    // reader's base translation alone (the caller adds the note).
    std::optional<ReaderInputs> goToReference(const VerseReference &reference);
    // A translation chosen for reading elsewhere (the side menu, My page, a reminder): it
    // becomes the base, as the panel's base choice does.
    void followChoice(const QString &id);
    // The translation panel's choices; each reloads when the list changes.
    QCoro::Task<> setBase(QString id);
    QCoro::Task<> toggleTranslation(QString id);
    // The chapter list scrolled to `offset`, with `verse` at the top of the view.
    void scrolled(double offset, std::optional<QString> verse = std::nullopt);

signals:
    // A load began: nothing shows until it finishes.
    void loadStarted();
    // A load ended and stored what it found: a chapter, or none when it failed.
    void loadFinished();
    // Another chapter or passage: the verse selection empties.
    void moved();
    // The book, chapter or book entry changed.
    void passageChanged();
    // The open translations or their labels changed.
    void translationsChanged();
    // The shown chapter scrolls to the focus verse again.
    void refocusRequested();

private:
    QCoro::Task<> load();
    // Switches the Bible text service to the base of the load numbered `generation`, in turn.
    QCoro::Task<> useBase(QString base, quint64 generation);
    void useLabels(const ShippedTranslations &labels);
    void startLoad();

    const ScreenServices *m_services;
    ReaderInputs m_inputs;
    QPointer<ProfileService> m_profiles;

    QString m_bookId;
    int m_chapterNumber = 1;
    std::optional<BookMeta> m_book;
    std::optional<Chapter> m_chapter;
    QHash<QString, std::optional<Chapter>> m_parallel;
    bool m_loading = true;
    QStringList m_openTranslations;
    QStringList m_baseCapable; // the base-capable translations that ship, each once
    ShippedTranslations m_labels;
    bool m_labelsKnown = false;
    std::optional<QString> m_focusVerse;
    int m_focusSeq = 0;
    std::optional<ReadingPosition> m_resume;

    // Every load takes the next number; only the latest may store its result.
    quint64 m_loadGeneration = 0;
    SerialQueue m_switches;
};

} // namespace ostrel
