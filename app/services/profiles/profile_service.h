#pragma once

// The local reader profiles of this installation and the reading data of the active one.
// It is the only writer of that data. Every change builds a changed copy of the active data
// and puts it in place before its first wait, so changes started without waiting all apply,
// in call order; then it awaits the save and notifies (`partsChanged()` saying what changed,
// then `changed()`), except for the reading position, which is saved without a notification.
//
// Every save's outcome reaches its caller (a SaveResult) and the save state, which a screen
// shows. A change whose save failed stays in memory and goes to disk with the next save that
// succeeds. A change writes the stored rows of the records it touched, nothing else
// (profile_rows.h), and a bookmark, highlight or read mark changes the verse index for that
// record only.
//
// The reading position follows scrolling: the newest one is kept in memory at once and written
// after a short quiet time on the app clock, at once when the chapter changes, with any other
// save, when the app goes to the background, on `flush()` (the quit path and a hidden window
// call it) and as the service goes.
//
// Stored under "user_profiles" (the profile list), "active_profile_id" and
// "profile_data_" + id (one profile's data, a record set) in the preferences store. A
// profile's data is read on the store's thread.

#include "app/models/highlight_color.h"
#include "app/models/note.h"
#include "app/models/profile_data.h"
#include "app/models/reading_position.h"
#include "app/models/user_profile.h"
#include "app/models/verse_reference.h"
#include "app/services/profiles/profile_rows.h"
#include "app/services/profiles/save_state.h"
#include "app/services/profiles/verse_index.h"

#include "app/core/completion.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>

#include <chrono>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class BibleService;
class ClockTimer;
class PreferencesStore;

// What selectProfile did.
struct SelectResult {
    enum class Status {
        selected,
        notFound,   // no profile has the id; nothing changed
        unreadable, // its stored data does not parse; nothing changed
        notSaved,   // selected, but the choice could not be saved yet
    };
    Status status = Status::selected;
    QString reason; // why, unless selected

    bool operator==(const SelectResult &) const = default;
};

// What createProfile did: the new profile, which stays in the list even when its save failed.
struct CreateResult {
    UserProfile profile;
    SaveResult save;
};

class ProfileService : public QObject {
    Q_OBJECT
public:
    // What a notification is about, so that a screen redraws only that.
    enum class Change {
        profile = 0x01, // the profile list or which profile is active (its data comes with it)
        bookmarks = 0x02,
        highlights = 0x04,
        notes = 0x08,
        readMarks = 0x10,
        fontSize = 0x20,
    };
    Q_DECLARE_FLAGS(Changes, Change)
    Q_FLAG(Changes)
    // Everything of the active profile's data.
    static constexpr Changes kAllData = {Change::bookmarks, Change::highlights, Change::notes, Change::readMarks,
                                         Change::fontSize};

    static inline const QString kProfilesKey = QStringLiteral("user_profiles");
    static inline const QString kActiveProfileKey = QStringLiteral("active_profile_id");
    static inline const QString kDataKeyPrefix = QStringLiteral("profile_data_");
    // Where an unreadable profile list is kept so that nothing of it is lost.
    static inline const QString kUnreadableProfilesKey = QStringLiteral("user_profiles.unreadable");
    static const QStringList kAvatarColors;
    // How long scrolling must rest before the reading position is written.
    static constexpr std::chrono::milliseconds kPositionQuietTime{400};

    // The store folder (empty: the store's default) and the service whose book names title
    // notes made from old memos (none: the shared instance).
    explicit ProfileService(QString storeFolder = {}, BibleService *bible = nullptr, QObject *parent = nullptr);
    ~ProfileService() override;

    QCoro::Task<> initialize();

    QList<UserProfile> profiles() const { return m_profiles; }
    const std::optional<UserProfile> &activeProfile() const { return m_activeProfile; }
    // The active data; a held pointer stays valid and unchanged whatever happens next.
    std::shared_ptr<const ProfileData> activeData() const { return m_activeData; }

    // Makes the profile active. A profile that is found and readable becomes active even when
    // the choice cannot be saved (notSaved, with the reason).
    QCoro::Task<SelectResult> selectProfile(QString id);
    QCoro::Task<CreateResult> createProfile(QString name, std::optional<QString> avatarColor = std::nullopt);
    QCoro::Task<SaveResult> updateProfile(UserProfile profile);
    QCoro::Task<SaveResult> deleteProfile(QString id);
    QCoro::Task<SaveResult> logout();

    // Whether the changes made so far are on disk; saveStateChanged() tells when this changes.
    const SaveState &saveState() const { return m_saveState; }

    QList<Bookmark> bookmarks() const;
    QList<Underline> underlines() const;
    QList<Note> notes() const;
    // These answer in constant time, however many records the profile holds.
    bool isBookmarked(const VerseReference &reference) const;
    std::optional<Bookmark> getBookmark(const VerseReference &reference) const;
    // Every bookmark of the verse, in list order.
    QList<Bookmark> bookmarksOf(const VerseReference &reference) const;
    std::optional<Underline> getUnderline(const VerseReference &reference) const;
    bool isChapterRead(const QString &bookId, int chapter) const;

    // Each gives the outcome of its save; one that changes nothing gives a saved result.
    QCoro::Task<SaveResult> addBookmark(VerseReference reference);
    QCoro::Task<SaveResult> removeBookmark(QString bookmarkId);
    QCoro::Task<SaveResult> addUnderline(VerseReference reference, HighlightColor color);
    QCoro::Task<SaveResult> removeUnderline(VerseReference reference);
    QCoro::Task<SaveResult> addNote(Note note);
    QCoro::Task<SaveResult> updateNote(Note note);
    QCoro::Task<SaveResult> deleteNote(QString noteId);
    QCoro::Task<SaveResult> setChapterRead(QString bookId, int chapter, bool read);
    QCoro::Task<SaveResult> updateFontSize(double fontSize);
    // Completes once a write holding the position (or a later one) is on disk.
    QCoro::Task<SaveResult> updateReadingPosition(ReadingPosition position);
    // The same without a coroutine, for the reader's scrolling: the returned value completes
    // as updateReadingPosition does; a failed write is also logged.
    Completion<SaveResult> keepReadingPosition(ReadingPosition position);
    QCoro::Task<SaveResult> applyMergedData(ProfileData data);

    // Writes what memory holds that is not written yet (a reading position waiting for its
    // quiet time) now; saved at once when nothing waits.
    QCoro::Task<SaveResult> flush();

Q_SIGNALS:
    void changed();
    // Sent just before each changed(): what it is about.
    void partsChanged(ProfileService::Changes parts);
    void saveStateChanged();
    // applyMergedData was called: the data is replaced as a whole, not edited record by
    // record (the cloud sync then compares everything again). Sent as the call starts.
    void mergedDataApplied();

private:
    struct LoadedData {
        ProfileData data;
        ProfileRows rows;      // where its records are stored
        bool migrated = false; // old memos became notes: the data must be written back
    };

    QCoro::Task<> loadProfiles();
    QCoro::Task<> loadActiveProfile();
    // Reads a profile's data on the store's thread; the active profile's is what memory holds.
    // Throws StoredDataError when the stored data does not parse.
    QCoro::Task<LoadedData> loadProfileData(QString id);
    std::function<QString(const VerseReference &)> noteTitleMaker() const;
    // Awaits a store write and gives its outcome to the save state, the log ("<what> not
    // saved: <reason>") and the caller.
    QCoro::Task<SaveResult> save(QCoro::Task<> write, QString what);
    QCoro::Task<SaveResult> saveProfiles();
    QCoro::Task<SaveResult> saveActiveProfileData(QString what);
    // Replaces the active data, saves it and (unless told not to) notifies. `indexed`: the
    // caller has brought the verse and chapter indexes up to date for its own change.
    QCoro::Task<SaveResult> commit(ProfileData data, Changes parts, QString what, bool notify = true,
                                   bool indexed = false);
    void setActive(std::optional<UserProfile> profile, std::shared_ptr<const ProfileData> data, ProfileRows rows = {});
    void setActiveData(std::shared_ptr<const ProfileData> data, Changes parts);
    void notify(Changes parts);
    void setSaveState(SaveState state);
    // Records a deletion in the data, in place, telling the rows what changed.
    void rememberDeletionIn(ProfileData &data, const QString &collection, const QString &itemId);
    // The active data to change and put back with commit(): taken over when nothing else holds
    // it, so that its lists change in place; a copy otherwise. Nothing may read the active data
    // between this and the commit.
    ProfileData takeActiveData();
    // Starts the write of a reading position still waiting, under the active profile's key.
    void writeWaitingPosition();
    // The row changes of the active data not yet handed to the store, with the reading position
    // when one waits for its write.
    RecordChange takeRowChanges(bool withPosition);

    QString m_storeFolder;
    BibleService *m_bible;
    std::shared_ptr<PreferencesStore> m_store;
    QList<UserProfile> m_profiles;
    std::optional<UserProfile> m_activeProfile;
    std::shared_ptr<const ProfileData> m_activeData;
    // Kept in step with m_activeData.
    VerseIndex<Bookmark> m_bookmarksByVerse;
    VerseIndex<Underline> m_underlinesByVerse;
    QHash<QString, bool> m_readByChapter; // "gen:1" -> the first mark's read flag
    ProfileRows m_rows;                   // in step with m_activeData
    SaveState m_saveState;
    int m_savesRunning = 0;
    // A reading position in memory and not yet on disk: its callers wait for the next save.
    std::optional<Completion<SaveResult>> m_positionWaiting;
    ClockTimer *m_positionTimer = nullptr; // made on first use, on the clock of that moment
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ProfileService::Changes)

} // namespace ostrel
