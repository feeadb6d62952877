#include "app/services/profiles/profile_service.h"

#include "app/core/async.h"
#include "app/core/clock.h"
#include "app/core/debug_log.h"
#include "app/core/json.h"
#include "app/core/timestamp.h"
#include "app/models/memo_migration.h"
#include "app/platform/preferences_store.h"
#include "app/services/bible/bible_service.h"
#include "app/widget_tree/alive.h"

#include <QGuiApplication>

namespace ostrel {

const QStringList ProfileService::kAvatarColors = {
    QStringLiteral("#4CAF50"), QStringLiteral("#2196F3"), QStringLiteral("#FF9800"), QStringLiteral("#E91E63"),
    QStringLiteral("#9C27B0"), QStringLiteral("#00BCD4"), QStringLiteral("#795548"), QStringLiteral("#607D8B"),
};

namespace {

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
    // A window hidden or left: what scrolling kept in memory goes to disk now.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                writeWaitingPosition();
        });
    }
}

ProfileService::~ProfileService()
{
    // The newest reading position reaches the store now; the store writes it even as the app
    // ends. Nothing here may resume into this object later.
    if (!m_positionWaiting)
        return;
    if (m_store && m_activeProfile && m_activeData) {
        const Completion<QString> written =
            m_store->changeRecordsNoWait(kDataKeyPrefix + m_activeProfile->id, takeRowChanges(true));
        written.onComplete([waiting = *m_positionWaiting](const QString &error) mutable {
            if (!error.isEmpty())
                debugLog(QStringLiteral("Reading position not saved: ") + error);
            waiting.complete(SaveResult{error});
        });
    } else {
        m_positionWaiting->complete(SaveResult{}); // nothing to write: no waiter is left behind
    }
}

QCoro::Task<> ProfileService::initialize()
{
    // The service may go while a step waits (the app closing): nothing of it is touched then.
    const Alive alive(this);
    std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(m_storeFolder);
    if (!alive)
        co_return;
    m_store = std::move(store);
    co_await loadProfiles();
    if (!alive)
        co_return;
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
        const std::optional<QByteArray> stored = m_store->storedJson(kProfilesKey);
        text = stored ? QString::fromUtf8(*stored) : QString();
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
    writeWaitingPosition(); // the data is read again from the store next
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
            const Alive alive(this);
            try {
                loaded = co_await loadProfileData(profile->id);
            } catch (const std::exception &e) {
                debugLog(QStringLiteral("Profile data unreadable: ") + QString::fromUtf8(e.what()));
                profile.reset();
            }
            if (!alive)
                co_return;
        }
    }
    setActive(profile, profile ? std::make_shared<ProfileData>(std::move(loaded.data)) : nullptr,
              std::move(loaded.rows));
    if (profile && loaded.migrated) {
        const Alive alive(this);
        co_await saveActiveProfileData(QStringLiteral("Notes made from old memos"));
        if (!alive)
            co_return;
    }
    notify(Change::profile | kAllData);
}

QCoro::Task<ProfileService::LoadedData> ProfileService::loadProfileData(QString id)
{
    LoadedData out;
    if (m_activeProfile && m_activeProfile->id == id && m_activeData) {
        // Memory holds all that is stored and what is still on its way to disk.
        out.data = *m_activeData;
        out.rows = m_rows;
        co_return out;
    }
    const QString key = kDataKeyPrefix + id;
    if (!m_store)
        co_return out;
    const Alive alive(this);
    if (m_store->holdsRecords(key)) {
        // Built on the store's thread as its rows are read; ink and photos are left for later.
        auto reader = std::make_shared<ProfileRowsReader>();
        auto read = m_store->readRecords(key, [reader](StoredRecord record) { reader->add(record); });
        co_await read;
        if (!alive)
            co_return out;
        out.data = reader->takeData();
        out.rows = ProfileRows(reader->takePositions());
    } else if (const std::optional<QString> text = m_store->getString(key)) {
        // A plain text (not made into rows when it was moved into the store): its next change
        // stores it as rows.
        out.data = ProfileData::parse(text->toUtf8(), key);
        out.rows = ProfileRows::wholeNext();
    }
    if (std::optional<ProfileData> migrated = migrateMemosToNotes(out.data, noteTitleMaker())) {
        out.rows.listReplaced(out.data.notes, migrated->notes);
        out.data = std::move(*migrated);
        out.migrated = true;
    }
    co_return out;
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
    const Alive alive(this);
    SaveResult result;
    try {
        co_await write;
    } catch (const PreferencesError &e) {
        result.error = QString::fromUtf8(e.what());
        debugLog(what + QStringLiteral(" not saved: ") + result.error);
    }
    // The write ends on a later turn: the service may have gone meanwhile (the app closing).
    if (!alive)
        co_return result;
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
    // Every save of the data carries the newest reading position: its waiters wait for this one.
    std::optional<Completion<SaveResult>> position = std::exchange(m_positionWaiting, std::nullopt);
    if (m_positionTimer)
        m_positionTimer->stop();
    SaveResult result;
    if (m_store && m_activeProfile && m_activeData) {
        // Profile and data are read together, before any wait, so one profile's data can never
        // go under another profile's key.
        const QString key = kDataKeyPrefix + m_activeProfile->id;
        auto write = m_store->changeRecords(key, takeRowChanges(position.has_value()));
        result = co_await save(std::move(write), std::move(what));
    }
    if (position)
        position->complete(result);
    co_return result;
}

RecordChange ProfileService::takeRowChanges(bool withPosition)
{
    if (withPosition)
        m_rows.positionChanged(m_activeData->lastPosition);
    return m_rows.take(*m_activeData);
}

void ProfileService::writeWaitingPosition()
{
    if (m_positionWaiting)
        fireAndForget(saveActiveProfileData(QStringLiteral("Reading position")), QStringLiteral("Reading position: "));
}

QCoro::Task<SaveResult> ProfileService::flush()
{
    if (!m_positionWaiting)
        co_return SaveResult{};
    co_return co_await saveActiveProfileData(QStringLiteral("Reading position"));
}

void ProfileService::setActive(std::optional<UserProfile> profile, std::shared_ptr<const ProfileData> data,
                               ProfileRows rows)
{
    writeWaitingPosition(); // under the key of the profile it belongs to
    m_activeProfile = std::move(profile);
    setActiveData(m_activeProfile ? std::move(data) : nullptr, kAllData);
    m_rows = m_activeProfile ? std::move(rows) : ProfileRows();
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

QCoro::Task<SaveResult> ProfileService::commit(ProfileData data, Changes parts, QString what, bool notifyListeners,
                                               bool indexed)
{
    setActiveData(std::make_shared<ProfileData>(std::move(data)), indexed ? Changes() : parts);
    const Alive alive(this);
    const SaveResult result = co_await saveActiveProfileData(std::move(what));
    if (alive && notifyListeners)
        notify(parts);
    co_return result;
}

QCoro::Task<SelectResult> ProfileService::selectProfile(QString id)
{
    writeWaitingPosition(); // the data is read again from the store next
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
    const Alive alive(this);
    QString unreadable;
    try {
        loaded = co_await loadProfileData(id);
    } catch (const std::exception &e) {
        unreadable = QString::fromUtf8(e.what());
    }
    if (!alive)
        co_return SelectResult{SelectResult::Status::notSaved, QStringLiteral("The profiles were closed")};
    if (!unreadable.isEmpty()) {
        debugLog(QStringLiteral("Profile not found: ") + id + QStringLiteral(" (its data is unreadable: ") + unreadable +
                 u')');
        co_return SelectResult{SelectResult::Status::unreadable, unreadable};
    }
    // The list may have changed while the data was read.
    position = -1;
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles[i].id == id) {
            position = i;
            break;
        }
    }
    if (position < 0) {
        debugLog(QStringLiteral("Profile not found: ") + id);
        co_return SelectResult{SelectResult::Status::notFound, QStringLiteral("No profile has the id ") + id};
    }

    // Profile and data change together before the first wait, so no save in between can write
    // one profile's data under the other's key; the writes below go to disk in one write.
    const UserProfile stamped = m_profiles[position].copyWith({.lastUsedAt = Timestamp::now()});
    m_profiles[position] = stamped;
    setActive(stamped, std::make_shared<ProfileData>(std::move(loaded.data)), std::move(loaded.rows));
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
    if (alive)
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
    const Alive alive(this);
    result.save = co_await saveProfiles();
    if (alive)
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
    const Alive alive(this);
    const SaveResult result = co_await saveProfiles();
    if (alive)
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
    const Alive alive(this);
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
    if (alive)
        notify(wasActive ? Change::profile | kAllData : Changes(Change::profile));
    co_return result;
}

QCoro::Task<SaveResult> ProfileService::logout()
{
    setActive(std::nullopt, nullptr);
    SaveResult result;
    const Alive alive(this);
    if (m_store)
        result = co_await save(m_store->remove(kActiveProfileKey), QStringLiteral("Leaving the profile"));
    if (alive)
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
    return m_activeData ? m_bookmarksByVerse.first(reference) : std::nullopt;
}

QList<Bookmark> ProfileService::bookmarksOf(const VerseReference &reference) const
{
    return m_activeData ? m_bookmarksByVerse.records(reference) : QList<Bookmark>();
}

std::optional<Underline> ProfileService::getUnderline(const VerseReference &reference) const
{
    return m_activeData ? m_underlinesByVerse.first(reference) : std::nullopt;
}

bool ProfileService::isChapterRead(const QString &bookId, int chapter) const
{
    return m_activeData && m_readByChapter.value(chapterId(bookId, chapter), false);
}

void ProfileService::rememberDeletionIn(ProfileData &data, const QString &collection, const QString &itemId)
{
    // One record per collection and item: the old one goes, the new one comes last. Compared
    // field by field, so no text is made per record of a long list.
    QList<DeletionRecord> &records = data.deletedItems;
    QList<qsizetype> removed;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const DeletionRecord &r = std::as_const(records)[i];
        if (r.itemId == itemId && r.collection == collection)
            removed.append(i);
    }
    if (!removed.isEmpty())
        records.removeIf([&](const DeletionRecord &r) { return r.itemId == itemId && r.collection == collection; });
    m_rows.removed(ProfileRows::List::deletedItems, removed);
    records.append(DeletionRecord{collection, itemId, Timestamp::now()});
    m_rows.appended(std::as_const(records).last());
}

ProfileData ProfileService::takeActiveData()
{
    // Held by nothing else: its lists change in place, copying nothing. Made by this service
    // as a non-const object, so taking it over is sound.
    if (m_activeData.use_count() == 1)
        return std::move(const_cast<ProfileData &>(*m_activeData));
    return *m_activeData;
}

QCoro::Task<SaveResult> ProfileService::addBookmark(VerseReference reference)
{
    if (!m_activeData)
        co_return SaveResult{};
    const Bookmark made = Bookmark::create(reference);
    ProfileData next = takeActiveData();
    next.bookmarks.append(made);
    m_rows.appended(made);
    m_bookmarksByVerse.append(made);
    co_return co_await commit(std::move(next), Change::bookmarks, QStringLiteral("Bookmark"), true, true);
}

QCoro::Task<SaveResult> ProfileService::removeBookmark(QString bookmarkId)
{
    if (!m_activeData)
        co_return SaveResult{};
    ProfileData next = takeActiveData();
    QList<VerseReference> verses;
    QList<qsizetype> removed;
    for (qsizetype i = 0; i < next.bookmarks.size(); ++i) {
        const Bookmark &b = std::as_const(next.bookmarks)[i];
        if (b.id == bookmarkId) {
            removed.append(i);
            verses.append(b.reference);
        }
    }
    if (!removed.isEmpty())
        next.bookmarks.removeIf([&](const Bookmark &b) { return b.id == bookmarkId; });
    m_rows.removed(ProfileRows::List::bookmarks, removed);
    rememberDeletionIn(next, QStringLiteral("bookmarks"), bookmarkId);
    for (const VerseReference &verse : std::as_const(verses))
        m_bookmarksByVerse.removeIf(verse, [&bookmarkId](const Bookmark &b) { return b.id == bookmarkId; });
    co_return co_await commit(std::move(next), Change::bookmarks, QStringLiteral("Bookmark"), true, true);
}

QCoro::Task<SaveResult> ProfileService::addUnderline(VerseReference reference, HighlightColor color)
{
    if (!m_activeData)
        co_return SaveResult{};
    const Underline fresh = Underline::create(reference, color);
    const std::optional<Underline> existing = m_underlinesByVerse.first(reference);
    ProfileData next = takeActiveData();
    QList<Underline> &underlines = next.underlines;
    const auto at = existing ? std::find_if(underlines.cbegin(), underlines.cend(),
                                            [&](const Underline &u) { return u.id == existing->id; })
                             : underlines.cend();
    if (at != underlines.cend()) {
        // The verse's first highlight is replaced at its place in the list.
        const qsizetype index = at - underlines.cbegin();
        m_rows.replaced(index, *existing, fresh);
        underlines[index] = fresh;
        rememberDeletionIn(next, QStringLiteral("underlines"), existing->id);
        m_underlinesByVerse.replaceFirst(fresh);
    } else {
        underlines.append(fresh);
        m_rows.appended(fresh);
        m_underlinesByVerse.append(fresh);
    }
    co_return co_await commit(std::move(next), Change::highlights, QStringLiteral("Highlight"), true, true);
}

QCoro::Task<SaveResult> ProfileService::removeUnderline(VerseReference reference)
{
    if (!m_activeData)
        co_return SaveResult{};
    ProfileData next = takeActiveData();
    QStringList removed;
    QList<qsizetype> indices;
    for (qsizetype i = 0; i < next.underlines.size(); ++i) {
        const Underline &u = std::as_const(next.underlines)[i];
        if (u.reference == reference) {
            indices.append(i);
            removed.append(u.id);
        }
    }
    if (!removed.isEmpty())
        next.underlines.removeIf([&](const Underline &u) { return u.reference == reference; });
    m_rows.removed(ProfileRows::List::underlines, indices);
    for (const QString &id : std::as_const(removed))
        rememberDeletionIn(next, QStringLiteral("underlines"), id);
    m_underlinesByVerse.removeVerse(reference);
    co_return co_await commit(std::move(next), Change::highlights, QStringLiteral("Highlight"), true, true);
}

QCoro::Task<SaveResult> ProfileService::addNote(Note note)
{
    if (!m_activeData)
        co_return SaveResult{};
    ProfileData next = takeActiveData();
    next.notes.append(note);
    m_rows.appended(note);
    co_return co_await commit(std::move(next), Change::notes, QStringLiteral("Note"));
}

QCoro::Task<SaveResult> ProfileService::updateNote(Note note)
{
    if (!m_activeData)
        co_return SaveResult{};
    const QList<Note> &notes = m_activeData->notes;
    const auto it = std::find_if(notes.cbegin(), notes.cend(), [&note](const Note &n) { return n.id == note.id; });
    if (it == notes.cend())
        co_return SaveResult{};
    const qsizetype index = it - notes.cbegin();
    m_rows.replaced(index, *it, note);
    ProfileData next = takeActiveData();
    next.notes[index] = note;
    co_return co_await commit(std::move(next), Change::notes, QStringLiteral("Note"));
}

QCoro::Task<SaveResult> ProfileService::deleteNote(QString noteId)
{
    if (!m_activeData)
        co_return SaveResult{};
    ProfileData next = takeActiveData();
    QList<qsizetype> removed;
    for (qsizetype i = 0; i < next.notes.size(); ++i) {
        if (std::as_const(next.notes)[i].id == noteId)
            removed.append(i);
    }
    if (!removed.isEmpty())
        next.notes.removeIf([&noteId](const Note &n) { return n.id == noteId; });
    m_rows.removed(ProfileRows::List::notes, removed);
    rememberDeletionIn(next, QStringLiteral("notes"), noteId);
    co_return co_await commit(std::move(next), Change::notes, QStringLiteral("Note"));
}

QCoro::Task<SaveResult> ProfileService::setChapterRead(QString bookId, int chapter, bool read)
{
    if (!m_activeData)
        co_return SaveResult{};
    const QString id = chapterId(bookId, chapter);
    // A chapter's marks are those whose id is the chapter's; without a colon in the book id that
    // is the same book and chapter, compared without making a text per mark.
    const bool plainId = !bookId.contains(u':');
    const auto isChapters = [&](const ReadingMark &m) {
        return plainId ? m.chapter == chapter && m.bookId == bookId : m.id() == id;
    };
    ProfileData next = takeActiveData();
    QList<ReadingMark> &marks = next.readingMarks;
    QList<qsizetype> removed;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (isChapters(std::as_const(marks)[i]))
            removed.append(i);
    }
    if (!removed.isEmpty())
        marks.removeIf(isChapters);
    m_rows.removed(ProfileRows::List::readingMarks, removed);
    marks.append(ReadingMark{bookId, chapter, read, Timestamp::now()});
    m_rows.appended(std::as_const(marks).last());
    m_readByChapter.insert(id, read); // the chapter's only mark now
    co_return co_await commit(std::move(next), Change::readMarks, QStringLiteral("Read mark"), true, true);
}

QCoro::Task<SaveResult> ProfileService::updateFontSize(double fontSize)
{
    if (!m_activeData)
        co_return SaveResult{};
    ProfileData next = m_activeData->copyWith({.fontSize = fontSize});
    m_rows.fontSizeChanged(fontSize);
    co_return co_await commit(std::move(next), Change::fontSize, QStringLiteral("Font size"));
}

QCoro::Task<SaveResult> ProfileService::updateReadingPosition(ReadingPosition position)
{
    // Nothing of this object is touched after the wait: the service may be gone by then.
    const Completion<SaveResult> saved = keepReadingPosition(std::move(position));
    co_return co_await saved;
}

Completion<SaveResult> ProfileService::keepReadingPosition(ReadingPosition position)
{
    if (!m_activeData) {
        Completion<SaveResult> nothingToSave;
        nothingToSave.complete(SaveResult{});
        return nothingToSave;
    }
    const std::optional<ReadingPosition> &before = m_activeData->lastPosition;
    const bool newChapter = !before || before->bookId != position.bookId || before->chapter != position.chapter;
    // Scrolling saves quietly: no notification, so no cloud push follows from it. The newest
    // position is in memory at once, for every reader and every other save.
    ProfileData next = m_activeData->copyWith({.lastPosition = position});
    setActiveData(std::make_shared<ProfileData>(std::move(next)), Changes());
    if (!m_positionWaiting)
        m_positionWaiting.emplace();
    const Completion<SaveResult> saved = *m_positionWaiting;
    if (newChapter) {
        writeWaitingPosition();
        return saved;
    }
    if (!m_positionTimer) {
        m_positionTimer = Clock::instance().createTimer(this);
        m_positionTimer->setSingleShot(true);
        connect(m_positionTimer, &ClockTimer::timeout, this, [this] { writeWaitingPosition(); });
    }
    m_positionTimer->start(kPositionQuietTime);
    return saved;
}

QCoro::Task<SaveResult> ProfileService::applyMergedData(ProfileData data)
{
    if (!m_activeProfile)
        co_return SaveResult{};
    Q_EMIT mergedDataApplied();
    std::optional<ProfileData> migrated = migrateMemosToNotes(data, noteTitleMaker());
    ProfileData next = migrated ? std::move(*migrated) : std::move(data);
    const Changes parts = m_activeData ? changedParts(*m_activeData, next) : kAllData;
    if (m_activeData)
        m_rows.dataReplaced(*m_activeData, next);
    else
        m_rows = ProfileRows::wholeNext();
    co_return co_await commit(std::move(next), parts, QStringLiteral("Merged profile data"));
}

} // namespace ostrel
