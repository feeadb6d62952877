#pragma once

// The local reader profiles of this installation and the reading data of the active one.
// It is the only writer of that data. Every change builds a changed copy of the active data
// and puts it in place before its first wait, so changes started without waiting all apply,
// in call order; then it awaits the save and notifies (`changed()`), except for the reading
// position, which is saved without a notification.
//
// Stored under "user_profiles" (the profile list), "active_profile_id" and
// "profile_data_" + id (one profile's data) in the preferences store.

#include "app/models/highlight_color.h"
#include "app/models/note.h"
#include "app/models/profile_data.h"
#include "app/models/reading_position.h"
#include "app/models/user_profile.h"
#include "app/models/verse_reference.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class BibleService;
class PreferencesStore;

class ProfileService : public QObject {
    Q_OBJECT
public:
    static inline const QString kProfilesKey = QStringLiteral("user_profiles");
    static inline const QString kActiveProfileKey = QStringLiteral("active_profile_id");
    static inline const QString kDataKeyPrefix = QStringLiteral("profile_data_");
    // Where an unreadable profile list is kept so that nothing of it is lost.
    static inline const QString kUnreadableProfilesKey = QStringLiteral("user_profiles.unreadable");
    static const QStringList kAvatarColors;

    // The store folder (empty: the store's default) and the service whose book names title
    // notes made from old memos (none: the shared instance).
    explicit ProfileService(QString storeFolder = {}, BibleService *bible = nullptr, QObject *parent = nullptr);
    ~ProfileService() override;

    QCoro::Task<> initialize();

    QList<UserProfile> profiles() const { return m_profiles; }
    const std::optional<UserProfile> &activeProfile() const { return m_activeProfile; }
    // The active data; a held pointer stays valid and unchanged whatever happens next.
    std::shared_ptr<const ProfileData> activeData() const { return m_activeData; }

    QCoro::Task<> selectProfile(QString id);
    QCoro::Task<UserProfile> createProfile(QString name, std::optional<QString> avatarColor = std::nullopt);
    QCoro::Task<> updateProfile(UserProfile profile);
    QCoro::Task<> deleteProfile(QString id);
    QCoro::Task<> logout();

    QList<Bookmark> bookmarks() const;
    QList<Underline> underlines() const;
    QList<Note> notes() const;
    bool isBookmarked(const VerseReference &reference) const;
    std::optional<Bookmark> getBookmark(const VerseReference &reference) const;
    std::optional<Underline> getUnderline(const VerseReference &reference) const;
    bool isChapterRead(const QString &bookId, int chapter) const;

    QCoro::Task<> addBookmark(VerseReference reference);
    QCoro::Task<> removeBookmark(QString bookmarkId);
    QCoro::Task<> addUnderline(VerseReference reference, HighlightColor color);
    QCoro::Task<> removeUnderline(VerseReference reference);
    QCoro::Task<> addNote(Note note);
    QCoro::Task<> updateNote(Note note);
    QCoro::Task<> deleteNote(QString noteId);
    QCoro::Task<> setChapterRead(QString bookId, int chapter, bool read);
    QCoro::Task<> updateFontSize(double fontSize);
    QCoro::Task<> updateReadingPosition(ReadingPosition position);
    QCoro::Task<> applyMergedData(ProfileData data);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> loadProfiles();
    QCoro::Task<> loadActiveProfile();
    // Throws when the stored data does not parse; writes back a memo migration.
    QCoro::Task<ProfileData> loadProfileData(QString id);
    std::function<QString(const VerseReference &)> noteTitleMaker() const;
    QCoro::Task<> saveProfiles();
    QCoro::Task<> saveActiveProfileData();
    // Replaces the active data, saves it and (unless told not to) notifies.
    QCoro::Task<> commit(ProfileData data, bool notify = true);
    QList<DeletionRecord> rememberDeletion(QList<DeletionRecord> records, const QString &collection,
                                           const QString &itemId) const;

    QString m_storeFolder;
    BibleService *m_bible;
    std::shared_ptr<PreferencesStore> m_store;
    QList<UserProfile> m_profiles;
    std::optional<UserProfile> m_activeProfile;
    std::shared_ptr<const ProfileData> m_activeData;
};

} // namespace ostrel
