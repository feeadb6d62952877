#include "app/services/profiles/profile_service.h"

#include "app/core/debug_log.h"
#include "app/core/json.h"
#include "app/core/timestamp.h"
#include "app/models/memo_migration.h"
#include "app/platform/preferences_store.h"
#include "app/services/bible/bible_service.h"

namespace ostrel {

const QStringList ProfileService::kAvatarColors = {
    QStringLiteral("#4CAF50"), QStringLiteral("#2196F3"), QStringLiteral("#FF9800"), QStringLiteral("#E91E63"),
    QStringLiteral("#9C27B0"), QStringLiteral("#00BCD4"), QStringLiteral("#795548"), QStringLiteral("#607D8B"),
};

namespace {

// The stored value of a key as text, whatever type it was stored with.
QString storedText(const PreferencesStore &store, const QString &key)
{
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

QString chapterId(const QString &bookId, int chapter)
{
    return bookId + u':' + QString::number(chapter);
}

// What differs between two versions of a profile's data. Lists copied from one another share
// their items, so unchanged ones compare at once.
ProfileService::Changes changedParts(const ProfileData &before, const ProfileData &after)
{
    using Change = ProfileService::Change;
    ProfileService::Changes parts;
    parts.setFlag(Change::bookmarks, before.bookmarks != after.bookmarks);
    parts.setFlag(Change::highlights, before.underlines != after.underlines);
    parts.setFlag(Change::notes, before.notes != after.notes || before.memos != after.memos);
    parts.setFlag(Change::readMarks, before.readingMarks != after.readingMarks);
    parts.setFlag(Change::fontSize, before.fontSize != after.fontSize);
    return parts;
}

} // namespace

ProfileService::ProfileService(QString storeFolder, BibleService *bible, QObject *parent)
    : QObject(parent), m_storeFolder(std::move(storeFolder)), m_bible(bible)
{
}

ProfileService::~ProfileService() = default;

QCoro::Task<> ProfileService::initialize()
{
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
        text = storedText(*m_store, kProfilesKey);
    }
    if (!text)
        co_return;
    try {
        if (wrongType)
            throw JsonTypeError(kProfilesKey.toStdString(), "a text holding a list of profiles");
        const Json list = json::parse(*text);
        if (!list.is_array())
            throw JsonTypeError(kProfilesKey.toStdString(), "a list of profiles");
        m_profiles = json::parseList<UserProfile>(list, kProfilesKey.toStdString(), &UserProfile::fromJson);
        co_return;
    } catch (const StoredDataError &e) {
        // An unreadable list must not lock the user out: its text is kept aside and start-up
        // goes on without profiles. The key itself stays until a profile list is saved.
        debugLog(QStringLiteral("Profile list unreadable, kept under %1: %2")
                     .arg(kUnreadableProfilesKey, QString::fromUtf8(e.what())));
    }
    m_profiles.clear();
    co_await save(m_store->setString(kUnreadableProfilesKey, *text), QStringLiteral("Copy of the unreadable profile list"));
}

QCoro::Task<> ProfileService::loadActiveProfile()
{
    std::optional<QString> activeId;
    try {
        activeId = m_store->getString(kActiveProfileKey);
    } catch (const PreferencesTypeError &e) {
        debugLog(QStringLiteral("Active profile unreadable: ") + QString::fromUtf8(e.what()));
    }
    std::optional<UserProfile> profile;
    LoadedData loaded;
    if (activeId) {
        for (const UserProfile &p : std::as_const(m_profiles)) {
            if (p.id == *activeId) {
                profile = p;
                break;
            }
        }
        if (profile) {
            try {
                loaded = loadProfileData(profile->id);
            } catch (const StoredDataError &e) {
                debugLog(QStringLiteral("Profile data unreadable: ") + QString::fromUtf8(e.what()));
                profile.reset();
            }
        }
    }
    setActive(profile, profile ? std::make_shared<const ProfileData>(std::move(loaded.data)) : nullptr);
    if (profile && loaded.migrated)
        co_await saveActiveProfileData(QStringLiteral("Notes made from old memos"));
    notify(Change::profile | kAllData);
}

ProfileService::LoadedData ProfileService::loadProfileData(const QString &id) const
{
    const QString key = kDataKeyPrefix + id;
    const std::optional<QByteArray> text = m_store ? m_store->getUtf8(key) : std::nullopt;
    if (!text)
        return {};
    const Json value = json::parse(*text, key);
    json::requireObject(value, key.toStdString());
    ProfileData data = ProfileData::fromJson(value);
    if (std::optional<ProfileData> migrated = migrateMemosToNotes(data, noteTitleMaker()))
        return {std::move(*migrated), true};
    return {std::move(data), false};
}

std::function<QString(const VerseReference &)> ProfileService::noteTitleMaker() const
{
    // Titles use the book names of the translation loaded at the moment of the migration.
    BibleService *bible = m_bible ? m_bible : &BibleService::instance();
    return [bible](const VerseReference &reference) { return bible->formatReference(reference); };
}

QCoro::Task<SaveResult> ProfileService::save(QCoro::Task<> write, QString what)
{
    // Runs up to the write's first wait at once, so the state says "saving" before the caller
    // goes on.
    ++m_savesRunning;
    setSaveState({SaveState::Status::saving, {}});
    SaveResult result;
    try {
        co_await write;
    } catch (const PreferencesError &e) {
        result.error = QString::fromUtf8(e.what());
        debugLog(what + QStringLiteral(" not saved: ") + result.error);
    }
    // Writes end in order and each holds all that memory held, so the last one to end tells
    // whether everything is on disk.
    if (--m_savesRunning == 0)
        setSaveState(result.saved() ? SaveState{} : SaveState{SaveState::Status::failed, result.error});
    co_return result;
}

void ProfileService::setSaveState(SaveState state)
{
    if (state == m_saveState)
        return;
    m_saveState = std::move(state);
    Q_EMIT saveStateChanged();
}

QCoro::Task<SaveResult> ProfileService::saveProfiles()
{
    if (!m_store)
        co_return SaveResult{};
    Json list = Json::array();
    for (const UserProfile &profile : std::as_const(m_profiles))
        list.push_back(profile.toJson());
    co_return co_await save(m_store->setString(kProfilesKey, json::dumpString(list)), QStringLiteral("Profile list"));
}

QCoro::Task<SaveResult> ProfileService::saveActiveProfileData(QString what)
{
    if (!m_store || !m_activeProfile || !m_activeData)
        co_return SaveResult{};
    // Profile and data are read together, before any wait, so one profile's data can never
    // go under another profile's key.
    const QString key = kDataKeyPrefix + m_activeProfile->id;
    co_return co_await save(m_store->setUtf8Pieces(key, m_encoder.encode(*m_activeData)), std::move(what));
}

void ProfileService::setActive(std::optional<UserProfile> profile, std::shared_ptr<const ProfileData> data)
{
    if (!m_activeProfile || !profile || m_activeProfile->id != profile->id)
        m_encoder.clear();
    m_activeProfile = std::move(profile);
    setActiveData(m_activeProfile ? std::move(data) : nullptr, kAllData);
    // Encoding the whole data once belongs to loading, so the first change (often a pen
    // stroke) encodes only itself.
    if (m_activeData)
        m_encoder.encode(*m_activeData);
}

void ProfileService::setActiveData(std::shared_ptr<const ProfileData> data, Changes parts)
{
    m_activeData = std::move(data);
    const ProfileData empty;
    const ProfileData &d = m_activeData ? *m_activeData : empty;
    if (parts & Change::bookmarks)
        m_bookmarksByVerse.rebuild(d.bookmarks);
    if (parts & Change::highlights)
        m_underlinesByVerse.rebuild(d.underlines);
    if (parts & Change::readMarks) {
        m_readByChapter.clear();
        for (const ReadingMark &mark : d.readingMarks) {
            const QString id = mark.id();
            if (!m_readByChapter.contains(id)) // the first mark of a chapter counts
                m_readByChapter.insert(id, mark.read);
        }
    }
}

void ProfileService::notify(Changes parts)
{
    Q_EMIT partsChanged(parts);
    Q_EMIT changed();
}

QCoro::Task<SaveResult> ProfileService::commit(ProfileData data, Changes parts, QString what, bool notifyListeners)
{
    setActiveData(std::make_shared<const ProfileData>(std::move(data)), parts);
    const SaveResult result = co_await saveActiveProfileData(std::move(what));
    if (notifyListeners)
        notify(parts);
    co_return result;
}

QCoro::Task<SelectResult> ProfileService::selectProfile(QString id)
{
    qsizetype position = -1;
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles[i].id == id) {
            position = i;
            break;
        }
    }
    if (position < 0 || !m_store) {
        debugLog(QStringLiteral("Profile not found: ") + id);
        co_return SelectResult{SelectResult::Status::notFound, QStringLiteral("No profile has the id ") + id};
    }
    // Read before anything is written, so a profile whose data does not parse changes nothing.
    LoadedData loaded;
    try {
        loaded = loadProfileData(id);
    } catch (const StoredDataError &e) {
        const QString reason = QString::fromUtf8(e.what());
        debugLog(QStringLiteral("Profile not found: ") + id + QStringLiteral(" (its data is unreadable: ") + reason + u')');
        co_return SelectResult{SelectResult::Status::unreadable, reason};
    }

    // Profile and data change together before the first wait, so no save in between can write
    // one profile's data under the other's key; the writes below go to disk in one write.
    const UserProfile stamped = m_profiles[position].copyWith({.lastUsedAt = Timestamp::now()});
    m_profiles[position] = stamped;
    setActive(stamped, std::make_shared<const ProfileData>(std::move(loaded.data)));
    auto saveChoice = save(m_store->setString(kActiveProfileKey, id), QStringLiteral("Profile choice"));
    auto saveList = saveProfiles();
    std::optional<QCoro::Task<SaveResult>> saveData;
    if (loaded.migrated)
        saveData = saveActiveProfileData(QStringLiteral("Notes made from old memos"));
    SaveResult saved = co_await saveChoice;
    if (const SaveResult list = co_await saveList; saved.saved())
        saved = list;
    if (saveData) {
        if (const SaveResult data = co_await *saveData; saved.saved())
            saved = data;
    }
    notify(Change::profile | kAllData);
    if (!saved.saved())
        co_return SelectResult{SelectResult::Status::notSaved, saved.error};
    co_return SelectResult{};
}

QCoro::Task<CreateResult> ProfileService::createProfile(QString name, std::optional<QString> avatarColor)
{
    const QString color = avatarColor.value_or(kAvatarColors[m_profiles.size() % kAvatarColors.size()]);
    CreateResult result{UserProfile::create(name, color), {}};
    m_profiles.append(result.profile);
    result.save = co_await saveProfiles();
    notify(Change::profile);
    co_return result;
}

QCoro::Task<SaveResult> ProfileService::updateProfile(UserProfile profile)
{
    bool found = false;
    for (UserProfile &p : m_profiles) {
        if (p.id == profile.id) {
            p = profile;
            found = true;
            break;
        }
    }
    if (!found)
        co_return SaveResult{};
    if (m_activeProfile && m_activeProfile->id == profile.id)
        m_activeProfile = profile;
    const SaveResult result = co_await saveProfiles();
    notify(Change::profile);
    co_return result;
}

QCoro::Task<SaveResult> ProfileService::deleteProfile(QString id)
{
    m_profiles.removeIf([&id](const UserProfile &p) { return p.id == id; });
    const bool wasActive = m_activeProfile && m_activeProfile->id == id;
    if (wasActive)
        setActive(std::nullopt, nullptr);
    SaveResult result;
    if (m_store) {
        // All in one turn, so one write holds them.
        const QString what = QStringLiteral("Profile deletion");
        auto removeData = save(m_store->remove(kDataKeyPrefix + id), what);
        auto saveList = saveProfiles();
        std::optional<QCoro::Task<SaveResult>> removeActive;
        if (wasActive)
            removeActive = save(m_store->remove(kActiveProfileKey), what);
        result = co_await removeData;
        if (const SaveResult list = co_await saveList; result.saved())
            result = list;
        if (removeActive) {
            if (const SaveResult active = co_await *removeActive; result.saved())
                result = active;
        }
    }
    notify(wasActive ? Change::profile | kAllData : Changes(Change::profile));
    co_return result;
}

QCoro::Task<SaveResult> ProfileService::logout()
{
    setActive(std::nullopt, nullptr);
    SaveResult result;
    if (m_store)
        result = co_await save(m_store->remove(kActiveProfileKey), QStringLiteral("Leaving the profile"));
    notify(Change::profile | kAllData);
    co_return result;
}

QList<Bookmark> ProfileService::bookmarks() const
{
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
    return m_activeData && m_bookmarksByVerse.contains(reference);
}

std::optional<Bookmark> ProfileService::getBookmark(const VerseReference &reference) const
{
    const QList<qsizetype> at = m_bookmarksByVerse.positions(reference);
    if (!m_activeData || at.isEmpty())
        return std::nullopt;
    return m_activeData->bookmarks[at.first()];
}

QList<Bookmark> ProfileService::bookmarksOf(const VerseReference &reference) const
{
    QList<Bookmark> out;
    if (!m_activeData)
        return out;
    for (qsizetype i : m_bookmarksByVerse.positions(reference))
        out.append(m_activeData->bookmarks[i]);
    return out;
}

std::optional<Underline> ProfileService::getUnderline(const VerseReference &reference) const
{
    const QList<qsizetype> at = m_underlinesByVerse.positions(reference);
    if (!m_activeData || at.isEmpty())
        return std::nullopt;
    return m_activeData->underlines[at.first()];
}

bool ProfileService::isChapterRead(const QString &bookId, int chapter) const
{
    return m_activeData && m_readByChapter.value(chapterId(bookId, chapter), false);
}

QList<DeletionRecord> ProfileService::rememberDeletion(QList<DeletionRecord> records, const QString &collection,
                                                       const QString &itemId) const
{
    const QString key = collection + u':' + itemId;
    records.removeIf([&key](const DeletionRecord &r) { return r.collection + u':' + r.itemId == key; });
    records.append(DeletionRecord{collection, itemId, Timestamp::now()});
    return records;
}

QCoro::Task<SaveResult> ProfileService::addBookmark(VerseReference reference)
{
    if (!m_activeData)
        co_return SaveResult{};
    QList<Bookmark> bookmarks = m_activeData->bookmarks;
    bookmarks.append(Bookmark::create(reference));
    ProfileData next = m_activeData->copyWith({.bookmarks = bookmarks});
    co_return co_await commit(std::move(next), Change::bookmarks, QStringLiteral("Bookmark"));
}

QCoro::Task<SaveResult> ProfileService::removeBookmark(QString bookmarkId)
{
    if (!m_activeData)
        co_return SaveResult{};
    QList<Bookmark> bookmarks = m_activeData->bookmarks;
    bookmarks.removeIf([&bookmarkId](const Bookmark &b) { return b.id == bookmarkId; });
    const auto deletions = rememberDeletion(m_activeData->deletedItems, QStringLiteral("bookmarks"), bookmarkId);
    ProfileData next = m_activeData->copyWith({.bookmarks = bookmarks, .deletedItems = deletions});
    co_return co_await commit(std::move(next), Change::bookmarks, QStringLiteral("Bookmark"));
}

QCoro::Task<SaveResult> ProfileService::addUnderline(VerseReference reference, HighlightColor color)
{
    if (!m_activeData)
        co_return SaveResult{};
    QList<Underline> underlines = m_activeData->underlines;
    QList<DeletionRecord> deletions = m_activeData->deletedItems;
    const Underline fresh = Underline::create(reference, color);
    const QList<qsizetype> existing = m_underlinesByVerse.positions(reference);
    if (!existing.isEmpty()) {
        Underline &replaced = underlines[existing.first()];
        deletions = rememberDeletion(deletions, QStringLiteral("underlines"), replaced.id);
        replaced = fresh;
    } else {
        underlines.append(fresh);
    }
    ProfileData next = m_activeData->copyWith({.underlines = underlines, .deletedItems = deletions});
    co_return co_await commit(std::move(next), Change::highlights, QStringLiteral("Highlight"));
}

QCoro::Task<SaveResult> ProfileService::removeUnderline(VerseReference reference)
{
    if (!m_activeData)
        co_return SaveResult{};
    QList<Underline> kept;
    QList<DeletionRecord> deletions = m_activeData->deletedItems;
    for (const Underline &u : m_activeData->underlines) {
        if (u.reference == reference)
            deletions = rememberDeletion(deletions, QStringLiteral("underlines"), u.id);
        else
            kept.append(u);
    }
    ProfileData next = m_activeData->copyWith({.underlines = kept, .deletedItems = deletions});
    co_return co_await commit(std::move(next), Change::highlights, QStringLiteral("Highlight"));
}

QCoro::Task<SaveResult> ProfileService::addNote(Note note)
{
    if (!m_activeData)
        co_return SaveResult{};
    QList<Note> notes = m_activeData->notes;
    notes.append(note);
    ProfileData next = m_activeData->copyWith({.notes = notes});
    co_return co_await commit(std::move(next), Change::notes, QStringLiteral("Note"));
}

QCoro::Task<SaveResult> ProfileService::updateNote(Note note)
{
    if (!m_activeData)
        co_return SaveResult{};
    QList<Note> notes = m_activeData->notes;
    auto it = std::find_if(notes.begin(), notes.end(), [&note](const Note &n) { return n.id == note.id; });
    if (it == notes.end())
        co_return SaveResult{};
    *it = note;
    ProfileData next = m_activeData->copyWith({.notes = notes});
    co_return co_await commit(std::move(next), Change::notes, QStringLiteral("Note"));
}

QCoro::Task<SaveResult> ProfileService::deleteNote(QString noteId)
{
    if (!m_activeData)
        co_return SaveResult{};
    QList<Note> notes = m_activeData->notes;
    notes.removeIf([&noteId](const Note &n) { return n.id == noteId; });
    const auto deletions = rememberDeletion(m_activeData->deletedItems, QStringLiteral("notes"), noteId);
    ProfileData next = m_activeData->copyWith({.notes = notes, .deletedItems = deletions});
    co_return co_await commit(std::move(next), Change::notes, QStringLiteral("Note"));
}

QCoro::Task<SaveResult> ProfileService::setChapterRead(QString bookId, int chapter, bool read)
{
    if (!m_activeData)
        co_return SaveResult{};
    const QString id = chapterId(bookId, chapter);
    QList<ReadingMark> marks = m_activeData->readingMarks;
    marks.removeIf([&id](const ReadingMark &m) { return m.id() == id; });
    marks.append(ReadingMark{bookId, chapter, read, Timestamp::now()});
    ProfileData next = m_activeData->copyWith({.readingMarks = marks});
    co_return co_await commit(std::move(next), Change::readMarks, QStringLiteral("Read mark"));
}

QCoro::Task<SaveResult> ProfileService::updateFontSize(double fontSize)
{
    if (!m_activeData)
        co_return SaveResult{};
    ProfileData next = m_activeData->copyWith({.fontSize = fontSize});
    co_return co_await commit(std::move(next), Change::fontSize, QStringLiteral("Font size"));
}

QCoro::Task<SaveResult> ProfileService::updateReadingPosition(ReadingPosition position)
{
    if (!m_activeData)
        co_return SaveResult{};
    // Scrolling saves quietly: no notification, so no cloud push follows from it.
    ProfileData next = m_activeData->copyWith({.lastPosition = position});
    co_return co_await commit(std::move(next), Changes(), QStringLiteral("Reading position"), false);
}

QCoro::Task<SaveResult> ProfileService::applyMergedData(ProfileData data)
{
    if (!m_activeProfile)
        co_return SaveResult{};
    Q_EMIT mergedDataApplied();
    std::optional<ProfileData> migrated = migrateMemosToNotes(data, noteTitleMaker());
    ProfileData next = migrated ? std::move(*migrated) : std::move(data);
    const Changes parts = m_activeData ? changedParts(*m_activeData, next) : kAllData;
    co_return co_await commit(std::move(next), parts, QStringLiteral("Merged profile data"));
}

} // namespace ostrel
