/*
 * Keeps the list of user profiles and the active profile's reading data in a preferences store,
 * and serves edits to that data. initialize opens the store and then loads the list and the active
 * profile; methods that find no store or no active data return without effect. Each edit copies
 * the active ProfileData, changes the copy and passes it to commit, which swaps in a new shared
 * pointer, writes it under the profile's data key and emits changed. Removing an item also adds a
 * deletion record. Writes go through awaitWrite, which logs a PreferencesError and discards it.
 */
#include "app/services/profile_service.h"

#include "app/core/debug_log.h"
#include "app/core/json.h"
#include "app/core/timestamp.h"
#include "app/models/memo_migration.h"
#include "app/platform/preferences_store.h"
#include "app/services/bible_service.h"

namespace ostrel {

// createProfile picks these in turn by profile count when no color is given.
const QStringList ProfileService::kAvatarColors = {
    QStringLiteral("#4CAF50"), QStringLiteral("#2196F3"), QStringLiteral("#FF9800"), QStringLiteral("#E91E63"),
    QStringLiteral("#9C27B0"), QStringLiteral("#00BCD4"), QStringLiteral("#795548"), QStringLiteral("#607D8B"),
};

namespace {

// The stored value of a key as text, whatever type it was stored with.
QString storedText(const PreferencesStore &store, const QString &key)
{
    // Tries each getter in turn (list, int, double, bool) and skips any that throws a type error.
    // A list becomes JSON array text, and a key that none of them reads gives an empty QString.
    try {
        if (auto list = store.getStringList(key)) {
            Json array = Json::array();
            for (const QString &item : *list)
                array.push_back(ss(item));
            return json::dumpString(array);
        }
    } catch (const PreferencesTypeError &) {
    }
    try {
        if (auto number = store.getInt(key))
            return QString::number(*number);
    } catch (const PreferencesTypeError &) {
    }
    try {
        if (auto number = store.getDouble(key))
            return QString::number(*number);
    } catch (const PreferencesTypeError &) {
    }
    try {
        if (auto flag = store.getBool(key))
            return *flag ? QStringLiteral("true") : QStringLiteral("false");
    } catch (const PreferencesTypeError &) {
    }
    return QString();
}

// Awaits a store write. A failed write is logged and otherwise ignored: the store keeps the
// value in memory and writes it again with the next change.
QCoro::Task<> awaitWrite(QCoro::Task<> write)
{
    // Only PreferencesError is caught; any other exception still reaches the caller.
    try {
        co_await write;
    } catch (const PreferencesError &e) {
        debugLog(QStringLiteral("Profiles not saved yet: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

ProfileService::ProfileService(QString storeFolder, BibleService *bible, QObject *parent)
    : QObject(parent), m_storeFolder(std::move(storeFolder)), m_bible(bible)
{
}

ProfileService::~ProfileService() = default;

QCoro::Task<> ProfileService::initialize()
{
    // The store must be open before anything is loaded, and the list must be loaded before the
    // active id can be matched against it.
    m_store = co_await PreferencesStore::open(m_storeFolder);
    co_await loadProfiles();
    co_await loadActiveProfile();
}

QCoro::Task<> ProfileService::loadProfiles()
{
    std::optional<QString> text;
    bool wrongType = false;
    try {
        text = m_store->getString(kProfilesKey);
    } catch (const PreferencesTypeError &) {
        wrongType = true;
        // A value of another stored type is recovered as text so it can be kept aside below
        // instead of being lost.
        text = storedText(*m_store, kProfilesKey);
    }
    // A missing key means no saved profiles: the list stays empty and nothing is written.
    if (!text)
        co_return;
    try {
        // Throwing here sends a value of the wrong type down the same keep-aside path as text that
        // does not parse.
        if (wrongType)
            throw JsonTypeError(kProfilesKey.toStdString(), "a text holding a list of profiles");
        const Json list = json::parse(*text);
        if (!list.is_array())
            throw JsonTypeError(kProfilesKey.toStdString(), "a list of profiles");
        m_profiles = json::parseList<UserProfile>(list, kProfilesKey.toStdString(), &UserProfile::fromJson);
        co_return;
    } catch (const std::exception &e) {
        // An unreadable list must not lock the user out: its text is kept aside and start-up
        // goes on without profiles. The key itself stays until a profile list is saved.
        debugLog(QStringLiteral("Profile list unreadable, kept under %1: %2")
                     .arg(kUnreadableProfilesKey, QString::fromUtf8(e.what())));
    }
    // Whatever failed, start-up goes on with an empty list.
    m_profiles.clear();
    // The raw text is copied under kUnreadableProfilesKey; the original key is left in place.
    co_await awaitWrite(m_store->setString(kUnreadableProfilesKey, *text));
}

QCoro::Task<> ProfileService::loadActiveProfile()
{
    std::optional<QString> activeId;
    try {
        // An active id of the wrong type is logged and treated as no active profile.
        activeId = m_store->getString(kActiveProfileKey);
    } catch (const PreferencesTypeError &e) {
        debugLog(QStringLiteral("Active profile unreadable: ") + QString::fromUtf8(e.what()));
    }
    std::optional<UserProfile> profile;
    std::shared_ptr<const ProfileData> data;
    if (activeId) {
        for (const UserProfile &p : std::as_const(m_profiles)) {
            if (p.id == *activeId) {
                profile = p;
                break;
            }
        }
        if (profile) {
            // If the profile's data cannot be read, the profile is dropped too, so there is never
            // an active profile without data.
            try {
                data = std::make_shared<const ProfileData>(co_await loadProfileData(profile->id));
            } catch (const std::exception &e) {
                debugLog(QStringLiteral("Profile data unreadable: ") + QString::fromUtf8(e.what()));
                profile.reset();
            }
        }
    }
    m_activeProfile = profile;
    // Profile and data are set together, and the data is kept only when the profile was found.
    m_activeData = profile ? data : nullptr;
    Q_EMIT changed();
}

QCoro::Task<ProfileData> ProfileService::loadProfileData(QString id)
{
    const QString key = kDataKeyPrefix + id;
    // With no store, or no text under the key, the profile starts with empty data. Parse and type
    // errors reach the caller.
    const std::optional<QString> text = m_store ? m_store->getString(key) : std::nullopt;
    if (!text)
        co_return ProfileData{};
    const Json value = json::parse(*text);
    json::requireObject(value, key.toStdString());
    ProfileData data = ProfileData::fromJson(value);
    // The migration returns a value only when it changed something, and the result is then written
    // back once so later loads start from notes.
    if (std::optional<ProfileData> migrated = migrateMemosToNotes(data, noteTitleMaker())) {
        data = std::move(*migrated);
        co_await awaitWrite(m_store->setUtf8String(key, json::dump(data.toJson())));
    }
    co_return data;
}

std::function<QString(const VerseReference &)> ProfileService::noteTitleMaker() const
{
    // Titles use the book names of the translation loaded at the moment of the migration.
    BibleService *bible = m_bible ? m_bible : &BibleService::instance();
    return [bible](const VerseReference &reference) { return bible->formatReference(reference); };
}

QCoro::Task<> ProfileService::saveProfiles()
{
    // Without a store nothing is saved and no error is raised.
    if (!m_store)
        co_return;
    // The whole list is rewritten as a single JSON text on every save.
    Json list = Json::array();
    for (const UserProfile &profile : std::as_const(m_profiles))
        list.push_back(profile.toJson());
    co_await awaitWrite(m_store->setString(kProfilesKey, json::dumpString(list)));
}

QCoro::Task<> ProfileService::saveActiveProfileData()
{
    // Nothing to save without a store, an active profile or its data.
    if (!m_store || !m_activeProfile || !m_activeData)
        co_return;
    // Profile and data are read together, before any wait, so one profile's data can never
    // go under another profile's key.
    co_await awaitWrite(m_store->setUtf8String(kDataKeyPrefix + m_activeProfile->id, json::dump(m_activeData->toJson())));
}

QCoro::Task<> ProfileService::commit(ProfileData data, bool notify)
{
    // Readers see the new data at once, before the write finishes.
    m_activeData = std::make_shared<const ProfileData>(std::move(data));
    co_await saveActiveProfileData();
    // notify is false only for reading-position updates in this file.
    if (notify)
        Q_EMIT changed();
}

QCoro::Task<> ProfileService::selectProfile(QString id)
{
    try {
        qsizetype position = -1;
        for (qsizetype i = 0; i < m_profiles.size(); ++i) {
            if (m_profiles[i].id == id) {
                position = i;
                break;
            }
        }
        // This throw, the one below, and a failing id write are all caught at the end and only
        // logged, so a failed selection leaves the previous profile active.
        if (position < 0)
            throw std::runtime_error("no such profile");
        if (!m_store)
            throw std::runtime_error("preferences are not open");
        // Unlike the other writes, this one is not passed through awaitWrite, so a store error
        // stops the selection here.
        co_await m_store->setString(kActiveProfileKey, id);
        // The stamp records when the profile was last chosen.
        const UserProfile stamped = m_profiles[position].copyWith({.lastUsedAt = Timestamp::now()});
        // The list may have changed while the id was being written.
        for (UserProfile &p : m_profiles) {
            if (p.id == id)
                p = stamped;
        }
        co_await saveProfiles();
        // The active profile and data change only after the data load returns, and both change
        // together.
        auto data = std::make_shared<const ProfileData>(co_await loadProfileData(id));
        m_activeProfile = stamped;
        m_activeData = data;
        Q_EMIT changed();
    } catch (const std::exception &e) {
        debugLog(QStringLiteral("Profile not found: ") + id + QStringLiteral(" (") + QString::fromUtf8(e.what()) + u')');
    }
}

QCoro::Task<UserProfile> ProfileService::createProfile(QString name, std::optional<QString> avatarColor)
{
    // Colors cycle by count: with 8 colors, a ninth profile (count 8) gets the first color again.
    const QString color = avatarColor.value_or(kAvatarColors[m_profiles.size() % kAvatarColors.size()]);
    // The new profile is saved in the list but not made active.
    UserProfile profile = UserProfile::create(name, color);
    m_profiles.append(profile);
    co_await saveProfiles();
    Q_EMIT changed();
    co_return profile;
}

QCoro::Task<> ProfileService::updateProfile(UserProfile profile)
{
    bool found = false;
    for (UserProfile &p : m_profiles) {
        if (p.id == profile.id) {
            p = profile;
            found = true;
            break;
        }
    }
    // An unknown id changes nothing: no save and no signal.
    if (!found)
        co_return;
    // The active copy is replaced too, so readers see the update without a reselect.
    if (m_activeProfile && m_activeProfile->id == profile.id)
        m_activeProfile = profile;
    co_await saveProfiles();
    Q_EMIT changed();
}

QCoro::Task<> ProfileService::deleteProfile(QString id)
{
    // Every entry with that id is removed.
    m_profiles.removeIf([&id](const UserProfile &p) { return p.id == id; });
    const bool wasActive = m_activeProfile && m_activeProfile->id == id;
    if (wasActive) {
        m_activeProfile.reset();
        m_activeData.reset();
    }
    if (m_store) {
        // All in one turn, so one write holds them.
        auto removeData = awaitWrite(m_store->remove(kDataKeyPrefix + id));
        auto saveList = saveProfiles();
        std::optional<QCoro::Task<>> removeActive;
        // The active key is removed only when the deleted profile was the active one.
        if (wasActive)
            removeActive = awaitWrite(m_store->remove(kActiveProfileKey));
        co_await removeData;
        co_await saveList;
        if (removeActive)
            co_await *removeActive;
    }
    // changed is emitted even with no store, since the in-memory list still changed.
    Q_EMIT changed();
}

QCoro::Task<> ProfileService::logout()
{
    // Active state is cleared before the write, so readers see no profile at once. The profile
    // list itself is kept.
    m_activeProfile.reset();
    m_activeData.reset();
    if (m_store)
        co_await awaitWrite(m_store->remove(kActiveProfileKey));
    Q_EMIT changed();
}

QList<Bookmark> ProfileService::bookmarks() const
{
    // Each getter returns a copy, or an empty list when no profile is active.
    return m_activeData ? m_activeData->bookmarks : QList<Bookmark>{};
}

QList<Underline> ProfileService::underlines() const
{
    return m_activeData ? m_activeData->underlines : QList<Underline>{};
}

QList<Note> ProfileService::notes() const
{
    return m_activeData ? m_activeData->notes : QList<Note>{};
}

bool ProfileService::isBookmarked(const VerseReference &reference) const
{
    return getBookmark(reference).has_value();
}

std::optional<Bookmark> ProfileService::getBookmark(const VerseReference &reference) const
{
    if (m_activeData) {
        // addBookmark appends without checking the reference, so several bookmarks may share a
        // verse; the first one in the list is returned.
        for (const Bookmark &b : m_activeData->bookmarks) {
            if (b.reference == reference)
                return b;
        }
    }
    return std::nullopt;
}

std::optional<Underline> ProfileService::getUnderline(const VerseReference &reference) const
{
    if (m_activeData) {
        for (const Underline &u : m_activeData->underlines) {
            if (u.reference == reference)
                return u;
        }
    }
    return std::nullopt;
}

bool ProfileService::isChapterRead(const QString &bookId, int chapter) const
{
    if (!m_activeData)
        return false;
    // Book "gen" and chapter 3 give "gen:3", which is compared with each mark's id(). A chapter
    // with no mark counts as unread.
    const QString id = bookId + u':' + QString::number(chapter);
    for (const ReadingMark &mark : m_activeData->readingMarks) {
        if (mark.id() == id)
            return mark.read;
    }
    return false;
}

QList<DeletionRecord> ProfileService::rememberDeletion(QList<DeletionRecord> records, const QString &collection,
                                                       const QString &itemId) const
{
    // Keeps one record per collection and item. An earlier record for the same pair is replaced by
    // one stamped now, so deleting u1 twice leaves one record with the later time.
    const QString key = collection + u':' + itemId;
    records.removeIf([&key](const DeletionRecord &r) { return r.collection + u':' + r.itemId == key; });
    records.append(DeletionRecord{collection, itemId, Timestamp::now()});
    return records;
}

QCoro::Task<> ProfileService::addBookmark(VerseReference reference)
{
    if (!m_activeData)
        co_return;
    QList<Bookmark> bookmarks = m_activeData->bookmarks;
    bookmarks.append(Bookmark::create(reference));
    ProfileData next = m_activeData->copyWith({.bookmarks = bookmarks});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::removeBookmark(QString bookmarkId)
{
    if (!m_activeData)
        co_return;
    QList<Bookmark> bookmarks = m_activeData->bookmarks;
    bookmarks.removeIf([&bookmarkId](const Bookmark &b) { return b.id == bookmarkId; });
    // A record is added even when no bookmark had that id.
    const auto deletions = rememberDeletion(m_activeData->deletedItems, QStringLiteral("bookmarks"), bookmarkId);
    ProfileData next = m_activeData->copyWith({.bookmarks = bookmarks, .deletedItems = deletions});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::addUnderline(VerseReference reference, HighlightColor color)
{
    if (!m_activeData)
        co_return;
    QList<Underline> underlines = m_activeData->underlines;
    QList<DeletionRecord> deletions = m_activeData->deletedItems;
    const Underline fresh = Underline::create(reference, color);
    auto existing = std::find_if(underlines.begin(), underlines.end(),
                                 [&reference](const Underline &u) { return u.reference == reference; });
    // An underline already on this verse is replaced in its list position, and the old one's id is
    // recorded as deleted.
    if (existing != underlines.end()) {
        deletions = rememberDeletion(deletions, QStringLiteral("underlines"), existing->id);
        *existing = fresh;
    } else {
        underlines.append(fresh);
    }
    ProfileData next = m_activeData->copyWith({.underlines = underlines, .deletedItems = deletions});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::removeUnderline(VerseReference reference)
{
    if (!m_activeData)
        co_return;
    QList<Underline> kept;
    QList<DeletionRecord> deletions = m_activeData->deletedItems;
    // Every underline on the verse is removed, each with its own deletion record.
    for (const Underline &u : m_activeData->underlines) {
        if (u.reference == reference)
            deletions = rememberDeletion(deletions, QStringLiteral("underlines"), u.id);
        else
            kept.append(u);
    }
    ProfileData next = m_activeData->copyWith({.underlines = kept, .deletedItems = deletions});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::addNote(Note note)
{
    if (!m_activeData)
        co_return;
    QList<Note> notes = m_activeData->notes;
    // The note is appended as given, with no duplicate check.
    notes.append(note);
    ProfileData next = m_activeData->copyWith({.notes = notes});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::updateNote(Note note)
{
    if (!m_activeData)
        co_return;
    QList<Note> notes = m_activeData->notes;
    auto it = std::find_if(notes.begin(), notes.end(), [&note](const Note &n) { return n.id == note.id; });
    // An unknown note id leaves the data unchanged and nothing is written.
    if (it == notes.end())
        co_return;
    *it = note;
    ProfileData next = m_activeData->copyWith({.notes = notes});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::deleteNote(QString noteId)
{
    if (!m_activeData)
        co_return;
    QList<Note> notes = m_activeData->notes;
    notes.removeIf([&noteId](const Note &n) { return n.id == noteId; });
    const auto deletions = rememberDeletion(m_activeData->deletedItems, QStringLiteral("notes"), noteId);
    ProfileData next = m_activeData->copyWith({.notes = notes, .deletedItems = deletions});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::setChapterRead(QString bookId, int chapter, bool read)
{
    if (!m_activeData)
        co_return;
    const QString id = bookId + u':' + QString::number(chapter);
    QList<ReadingMark> marks = m_activeData->readingMarks;
    // One mark per chapter: the old mark is replaced by one stamped now. So setChapterRead("gen",
    // 3, false) still leaves a "gen:3" mark, with read false.
    marks.removeIf([&id](const ReadingMark &m) { return m.id() == id; });
    marks.append(ReadingMark{bookId, chapter, read, Timestamp::now()});
    ProfileData next = m_activeData->copyWith({.readingMarks = marks});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::updateFontSize(double fontSize)
{
    if (!m_activeData)
        co_return;
    ProfileData next = m_activeData->copyWith({.fontSize = fontSize});
    co_await commit(std::move(next));
}

QCoro::Task<> ProfileService::updateReadingPosition(ReadingPosition position)
{
    if (!m_activeData)
        co_return;
    // Scrolling saves quietly: no notification, so no cloud push follows from it.
    ProfileData next = m_activeData->copyWith({.lastPosition = position});
    co_await commit(std::move(next), false);
}

QCoro::Task<> ProfileService::applyMergedData(ProfileData data)
{
    // This needs an active profile rather than active data, unlike the edits above.
    if (!m_activeProfile)
        co_return;
    // Merged data can bring memos from the cloud, so the migration runs again here, and commit
    // writes the result either way.
    std::optional<ProfileData> migrated = migrateMemosToNotes(data, noteTitleMaker());
    co_await commit(migrated ? std::move(*migrated) : std::move(data));
}

} // namespace ostrel
