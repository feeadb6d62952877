/*
 * Tests ProfileService over a PreferencesStore in a temporary folder: the Profiles fixture builds
 * the service on that folder and opens the store separately to see what reached the disk. Service
 * calls return coroutine tasks that runTask drives to completion; some tests start several before
 * running any, to check that changes made before waiting all apply in order and persist. The tests
 * cover creating and selecting profiles, the changed and partsChanged notifications, the verse
 * index behind isBookmarked, getUnderline and isChapterRead, delayed writing of reading positions
 * under ManualClock, saves that fail under a zero file size limit, and stored values the service
 * cannot read, which must be kept rather than overwritten.
 */
#include "app/core/json.h"
#include "tests/support/memory_asset_source.h"
#include "app/platform/preferences_store.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/run_task.h"

#include "app/core/async.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

// Three verses of one chapter, shared by the tests below.
const VerseReference gen1_1{"gen", 1, "1"};
const VerseReference gen1_2{"gen", 1, "2"};
const VerseReference gen1_3{"gen", 1, "3"};

struct Profiles : ::testing::Test {
    QTemporaryDir dir;
    MemoryAssetSource assets;
    BibleService bible{&assets};
    // Held by pointer so a test can destroy the service and build another over the same folder to
    // check what persisted.
    std::unique_ptr<ProfileService> service;

    void SetUp() override { service = makeService(); }

    std::unique_ptr<ProfileService> makeService() { return std::make_unique<ProfileService>(dir.path(), &bible); }

    // Opens its own store on the folder, so reads show what was written to disk, not the service's
    // memory.
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::open(dir.path())); }

    // A profile made, selected and ready for data changes.
    UserProfile startWithProfile()
    {
        // Initialize comes first; the profile must be selected, since without an active profile
        // data changes do nothing.
        runTask(service->initialize());
        UserProfile p = runTask(service->createProfile("Anna")).profile;
        runTask(service->selectProfile(p.id));
        return p;
    }

    ProfileData storedData(const QString &id)
    {
        // Dereferences the stored text, so the profile's data must already have been written.
        return ProfileData::fromJson(json::parse(*store()->getString(ProfileService::kDataKeyPrefix + id)));
    }
};

} // namespace

TEST_F(Profiles, FirstStartHasNothingAndNotifiesOnce)
{
    // The spy is connected before initialize so that its notification is counted.
    QSignalSpy spy(service.get(), &ProfileService::changed);
    runTask(service->initialize());
    EXPECT_TRUE(service->profiles().isEmpty());
    EXPECT_FALSE(service->activeProfile().has_value());
    EXPECT_EQ(service->activeData(), nullptr);
    // Initialize notifies once even when nothing is stored.
    EXPECT_EQ(spy.count(), 1);

    // Without an active profile every data change is inert.
    runTask(service->addBookmark(gen1_1));
    runTask(service->updateFontSize(20));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(service->bookmarks().isEmpty());
    EXPECT_FALSE(store()->containsKey(ProfileService::kDataKeyPrefix));
}

TEST_F(Profiles, CreateSelectAndColours)
{
    runTask(service->initialize());
    QSignalSpy spy(service.get(), &ProfileService::changed);
    QList<UserProfile> made;
    // Nine profiles, one more than the colour table, so the colour choice wraps.
    for (int i = 0; i < 9; ++i)
        made.append(runTask(service->createProfile(QString("P%1").arg(i))).profile);
    EXPECT_EQ(made[0].avatarColor, "#4CAF50");
    EXPECT_EQ(made[7].avatarColor, "#607D8B");
    EXPECT_EQ(made[8].avatarColor, "#4CAF50"); // the ninth starts the table again
    EXPECT_EQ(runTask(service->createProfile("Given", QString("#123456"))).profile.avatarColor, "#123456");
    EXPECT_FALSE(service->activeProfile().has_value()); // creating does not select
    // Nine created plus "Given" make ten notifications; creating does not select, so none comes
    // from a selection.
    EXPECT_EQ(spy.count(), 10);

    const Timestamp before = made[3].lastUsedAt;
    runTask(service->selectProfile(made[3].id));
    ASSERT_TRUE(service->activeProfile().has_value());
    EXPECT_EQ(service->activeProfile()->id, made[3].id);
    // Selecting stamps lastUsedAt with a time later than creation.
    EXPECT_TRUE(service->activeProfile()->lastUsedAt.isAfter(before));
    // New profile data starts with font size 18.
    EXPECT_EQ(service->activeData()->fontSize, 18.0);
    EXPECT_EQ(*store()->getString(ProfileService::kActiveProfileKey), made[3].id);
    const Json list = json::parse(*store()->getString(ProfileService::kProfilesKey));
    // The stored list holds the active profile with its new lastUsedAt, so the stamp is saved, not
    // only kept in memory.
    EXPECT_EQ(UserProfile::fromJson(list[3]), *service->activeProfile());

    test::LogCapture log;
    EXPECT_EQ(runTask(service->selectProfile("nobody")).status, SelectResult::Status::notFound);
    EXPECT_TRUE(log.contains("Profile not found: nobody"));
    EXPECT_EQ(service->activeProfile()->id, made[3].id);
    // Eleven: the ten creations and the one successful selection; the failed selection neither
    // notifies nor changes the active profile.
    EXPECT_EQ(spy.count(), 11);
}

TEST_F(Profiles, ChangesStartedWithoutWaitingAllSurvive)
{
    const UserProfile p = startWithProfile();
    QSignalSpy spy(service.get(), &ProfileService::changed);
    // All three tasks are started before any runs; each must build on the others' changes, or the
    // last save would lose the earlier underlines.
    auto a = service->addUnderline(gen1_1, HighlightColor::yellow);
    auto b = service->addUnderline(gen1_2, HighlightColor::green);
    auto c = service->addUnderline(gen1_3, HighlightColor::blue);
    runTask(std::move(a));
    runTask(std::move(b));
    runTask(std::move(c));
    EXPECT_EQ(service->underlines().size(), 3);
    EXPECT_EQ(spy.count(), 3);
    // What reaches the store equals memory after all three saves.
    EXPECT_EQ(storedData(p.id), *service->activeData());
}

TEST_F(Profiles, HighlightsBookmarksAndNotesLeaveDeletionRecords)
{
    startWithProfile();
    runTask(service->addUnderline(gen1_1, HighlightColor::yellow));
    runTask(service->addUnderline(gen1_2, HighlightColor::yellow));
    const QString firstId = service->underlines()[0].id;

    // Highlighting an already highlighted verse replaces the entry in place under a new id and
    // records the old id as deleted.
    runTask(service->addUnderline(gen1_1, HighlightColor::pink)); // re-highlight
    ASSERT_EQ(service->underlines().size(), 2);
    EXPECT_EQ(service->underlines()[0].reference, gen1_1); // same place in the list
    EXPECT_EQ(service->underlines()[0].color, HighlightColor::pink);
    EXPECT_NE(service->underlines()[0].id, firstId);
    ASSERT_EQ(service->activeData()->deletedItems.size(), 1);
    EXPECT_EQ(service->activeData()->deletedItems[0].collection, "underlines");
    EXPECT_EQ(service->activeData()->deletedItems[0].itemId, firstId);

    runTask(service->addBookmark(gen1_3));
    EXPECT_TRUE(service->isBookmarked(gen1_3));
    // Matching is on the exact reference, so "3-4" is not the bookmarked "3".
    EXPECT_FALSE(service->isBookmarked(VerseReference{"gen", 1, "3-4"}));
    const QString bookmarkId = service->getBookmark(gen1_3)->id;
    runTask(service->removeBookmark(bookmarkId));
    runTask(service->removeUnderline(gen1_2));
    runTask(service->removeBookmark(bookmarkId)); // twice: one record, the later one, last
    const auto records = service->activeData()->deletedItems;
    // Three records: records[0] from the re-highlight, records[1] from removing the gen1_2
    // underline, records[2] from the bookmark, whose second removal left one record for it, moved
    // to the end.
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].collection, "underlines");
    EXPECT_EQ(records[2].collection, "bookmarks");
    EXPECT_EQ(records[2].itemId, bookmarkId);
    EXPECT_FALSE(service->isBookmarked(gen1_3));

    // An id that matches no bookmark still leaves a deletion record.
    runTask(service->removeBookmark("unknown")); // still recorded
    EXPECT_EQ(service->activeData()->deletedItems.last().itemId, "unknown");

    QSignalSpy spy(service.get(), &ProfileService::changed);
    Note note = Note::create("Title\nbody", "Title");
    runTask(service->addNote(note));
    runTask(service->updateNote(Note::create("x", "x"))); // unknown id: nothing at all
    // The count of one comes from addNote alone; the unknown note id neither changed anything nor
    // notified.
    EXPECT_EQ(spy.count(), 1);
    runTask(service->updateNote(note.copyWith("New", "New", {})));
    EXPECT_EQ(service->notes()[0].title, "New");
    runTask(service->deleteNote(note.id));
    EXPECT_TRUE(service->notes().isEmpty());
    EXPECT_EQ(service->activeData()->deletedItems.last().collection, "notes");
}

TEST_F(Profiles, ReadMarksFontSizeAndQuietPosition)
{
    const UserProfile p = startWithProfile();
    runTask(service->setChapterRead("gen", 1, true));
    runTask(service->setChapterRead("gen", 2, true));
    // Marking gen 1 unread moves its mark after gen 2's, so the list keeps one mark per chapter,
    // newest last.
    runTask(service->setChapterRead("gen", 1, false)); // moves to the end
    const auto marks = service->activeData()->readingMarks;
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[1].id(), "gen:1");
    EXPECT_FALSE(service->isChapterRead("gen", 1));
    EXPECT_TRUE(service->isChapterRead("gen", 2));

    runTask(service->updateFontSize(22));
    EXPECT_EQ(service->activeData()->fontSize, 22.0);

    QSignalSpy spy(service.get(), &ProfileService::changed);
    const auto held = service->activeData();
    runTask(service->updateReadingPosition(ReadingPosition::create("gen", 2, QString("5"), 120.5)));
    // A position update saves without notifying.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(storedData(p.id).lastPosition->scrollOffset, 120.5);
    EXPECT_FALSE(held->lastPosition.has_value()); // a held copy never changes under its holder
}

TEST_F(Profiles, DataSurvivesANewServiceOverTheSameFolder)
{
    const UserProfile p = startWithProfile();
    runTask(service->addBookmark(gen1_1));
    runTask(service->addUnderline(gen1_2, HighlightColor::orange));
    runTask(service->addNote(Note::create("Body", "Note")));
    runTask(service->setChapterRead("gen", 1, true));
    runTask(service->updateFontSize(24));
    const ProfileData before = *service->activeData();
    // Destroying the service leaves only what is on disk for the next one to read.
    service.reset();

    auto again = makeService();
    runTask(again->initialize());
    ASSERT_TRUE(again->activeProfile().has_value());
    EXPECT_EQ(again->activeProfile()->id, p.id);
    EXPECT_EQ(*again->activeData(), before);
}

TEST_F(Profiles, DeletingAndLeavingProfiles)
{
    const UserProfile active = startWithProfile();
    const UserProfile other = runTask(service->createProfile("Ben")).profile;
    runTask(service->addBookmark(gen1_1));

    // Deleting a profile that is not active leaves the active one and its data in place.
    runTask(service->deleteProfile(other.id)); // the active one is untouched
    EXPECT_EQ(service->activeProfile()->id, active.id);
    EXPECT_EQ(service->profiles().size(), 1);

    runTask(service->deleteProfile(active.id));
    EXPECT_FALSE(service->activeProfile().has_value());
    // Deleting the active profile removes its data and the active choice from the store.
    EXPECT_FALSE(store()->containsKey(ProfileService::kDataKeyPrefix + active.id));
    EXPECT_FALSE(store()->containsKey(ProfileService::kActiveProfileKey));

    const UserProfile c = runTask(service->createProfile("Cara")).profile;
    runTask(service->selectProfile(c.id));
    runTask(service->logout());
    EXPECT_FALSE(service->activeProfile().has_value());
    EXPECT_EQ(service->profiles().size(), 1); // profiles and data stay
    // Logging out clears only the active choice; the profile and its data stay.
    EXPECT_FALSE(store()->containsKey(ProfileService::kActiveProfileKey));

    UserProfile renamed = c.copyWith({.name = QString("Cara B")});
    // A profile can be updated with no profile active.
    runTask(service->updateProfile(renamed));
    EXPECT_EQ(service->profiles()[0].name, "Cara B");
}

TEST_F(Profiles, UnreadableStoredDataIsKeptAndNeverLocksTheUserOut)
{
    // The store is filled by hand before initialize: a valid profile list and active id, and data
    // whose bookmarks value is a number rather than a list.
    auto s = store();
    const UserProfile p = UserProfile::create("Anna");
    runTask(s->setString(ProfileService::kProfilesKey, json::dumpString(Json::array({p.toJson()}))));
    runTask(s->setString(ProfileService::kActiveProfileKey, p.id));
    runTask(s->setString(ProfileService::kDataKeyPrefix + p.id, "{\"bookmarks\": 5}"));

    test::LogCapture log;
    runTask(service->initialize());
    EXPECT_EQ(service->profiles().size(), 1);
    // Start-up leaves the profile inactive instead of replacing its unreadable data.
    EXPECT_FALSE(service->activeProfile().has_value());
    EXPECT_EQ(*s->getString(ProfileService::kDataKeyPrefix + p.id), "{\"bookmarks\": 5}"); // untouched

    // Selecting it says so, and changes nothing.
    const SelectResult selected = runTask(service->selectProfile(p.id));
    // The reason names the part that failed.
    EXPECT_EQ(selected.status, SelectResult::Status::unreadable);
    EXPECT_TRUE(selected.reason.contains("bookmarks")) << qPrintable(selected.reason);
    EXPECT_FALSE(service->activeProfile().has_value());
    // The stored active choice still names the profile, so a later start tries it again.
    EXPECT_EQ(s->getString(ProfileService::kActiveProfileKey), p.id);
    // The failed selection did not stamp lastUsedAt in the stored list.
    EXPECT_EQ(UserProfile::fromJson(json::parse(*s->getString(ProfileService::kProfilesKey))[0]), p); // not stamped

    // A profile list that is not a list of profiles is kept aside; start-up goes on.
    runTask(s->setString(ProfileService::kProfilesKey, "[{\"id\": 1}]"));
    auto fresh = makeService();
    runTask(fresh->initialize());
    EXPECT_TRUE(fresh->profiles().isEmpty());
    EXPECT_EQ(*s->getString(ProfileService::kUnreadableProfilesKey), "[{\"id\": 1}]");
    EXPECT_TRUE(log.contains(ProfileService::kUnreadableProfilesKey));
}

TEST_F(Profiles, OldMemosBecomeNotesOnLoadAndAreWrittenBack)
{
    auto s = store();
    const UserProfile p = UserProfile::create("Anna");
    runTask(s->setString(ProfileService::kProfilesKey, json::dumpString(Json::array({p.toJson()}))));
    runTask(s->setString(ProfileService::kActiveProfileKey, p.id));
    // Data holding only the memos list, with no notes.
    runTask(s->setString(ProfileService::kDataKeyPrefix + p.id,
                         R"({"memos":[{"id":"m1","reference":{"bookId":"gen","chapter":1,"verse":"1"},
                             "content":"Light","createdAt":"2024-01-01T10:00:00.000",
                             "updatedAt":"2024-01-02T10:00:00.000"}]})"));
    runTask(service->initialize());
    ASSERT_EQ(service->notes().size(), 1);
    // Each memo becomes a note whose id is "memo-" followed by the memo's id.
    EXPECT_EQ(service->notes()[0].id, "memo-m1");
    EXPECT_EQ(service->notes()[0].title, "gen 1:1"); // no index loaded: the book id stands in
    EXPECT_EQ(storedData(p.id).notes.size(), 1);
    // The notes are written back while the memos stay stored alongside them.
    EXPECT_EQ(storedData(p.id).memos.size(), 1);
}

TEST_F(Profiles, AFullDiskOnFirstStartReachesTheCallerAndTheSaveState)
{
    runTask(service->initialize());
    std::vector<SaveState> states;
    QObject::connect(service.get(), &ProfileService::saveStateChanged,
                     [&] { states.push_back(service->saveState()); });
    test::LogCapture log;
    CreateResult created;
    SelectResult selected;
    SaveResult bookmarked, noted;
    {
        // While the limit is in force every file write fails; the ASSERT stops the test where the
        // limit could not be set.
        test::FileSizeLimit full(0);
        ASSERT_TRUE(full.active());
        created = runTask(service->createProfile("Reader"));
        selected = runTask(service->selectProfile(created.profile.id));
        bookmarked = runTask(service->addBookmark(gen1_1));
        noted = runTask(service->addNote(Note::create("Body", "Note")));
    }

    // Each caller hears that nothing reached the disk, and why.
    const QString prefix = "Could not save preferences to " + QDir(dir.path()).filePath(PreferencesStore::fileName) + ": ";
    for (const QString &error : {created.save.error, selected.reason, bookmarked.error, noted.error}) {
        EXPECT_TRUE(error.startsWith(prefix)) << qPrintable(error);
        EXPECT_GT(error.size(), prefix.size()) << "no reason given";
    }
    // A selection that could not be saved reports notSaved, yet the profile becomes active in
    // memory.
    EXPECT_EQ(selected.status, SelectResult::Status::notSaved); // not "not found"
    EXPECT_EQ(service->saveState(), (SaveState{SaveState::Status::failed, noted.error}));
    // Every saveStateChanged is recorded: the first move is to saving, the last to failed.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front().status, SaveState::Status::saving);
    EXPECT_EQ(states.back().status, SaveState::Status::failed);
    // The log names what was not saved.
    for (const char *line : {"Profile list not saved: ", "Profile choice not saved: ", "Bookmark not saved: ",
                             "Note not saved: "})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("Profile not found"));
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.startsWith("Profiles")) << qPrintable(line);

    // Memory kept everything: the profile is active with its data, and the next save that
    // succeeds writes it all.
    ASSERT_TRUE(service->activeProfile().has_value());
    EXPECT_EQ(service->activeProfile()->id, created.profile.id);
    EXPECT_TRUE(service->isBookmarked(gen1_1));
    // With the limit lifted, the state turns to saving as soon as the task starts and back to the
    // default once it has saved.
    auto saving = service->addUnderline(gen1_2, HighlightColor::blue);
    EXPECT_EQ(service->saveState().status, SaveState::Status::saving);
    EXPECT_TRUE(runTask(std::move(saving)).saved());
    EXPECT_EQ(service->saveState(), SaveState{});
    const ProfileData before = *service->activeData();
    service.reset();

    // A new service reads the profile and everything added while the disk was full, so the later
    // save wrote it all.
    auto again = makeService();
    runTask(again->initialize());
    ASSERT_TRUE(again->activeProfile().has_value());
    EXPECT_EQ(again->activeProfile()->id, created.profile.id);
    EXPECT_EQ(*again->activeData(), before);
}

TEST_F(Profiles, VersesAnswerFromAnIndexThatFollowsEveryChange)
{
    startWithProfile();
    // Started without waiting, as the reader does for a selection.
    auto a = service->addBookmark(gen1_1);
    auto b = service->addBookmark(gen1_2);
    auto c = service->addBookmark(gen1_1);
    auto d = service->addUnderline(gen1_3, HighlightColor::yellow);
    const QList<Bookmark> ofVerse = service->bookmarksOf(gen1_1);
    ASSERT_EQ(ofVerse.size(), 2);
    // gen1_1 was bookmarked twice, so bookmarksOf gives list entries 0 and 2, in list order.
    EXPECT_EQ(ofVerse, (QList<Bookmark>{service->bookmarks()[0], service->bookmarks()[2]}));
    // getBookmark gives the first bookmark of the verse in list order.
    EXPECT_EQ(service->getBookmark(gen1_1), service->bookmarks()[0]);
    EXPECT_EQ(service->getUnderline(gen1_3)->color, HighlightColor::yellow);
    EXPECT_FALSE(service->getUnderline(gen1_1).has_value());
    for (auto *task : {&a, &b, &c, &d})
        runTask(std::move(*task));

    runTask(service->removeBookmark(ofVerse[0].id));
    // With the first gen1_1 bookmark gone, the second becomes the one getBookmark returns.
    EXPECT_EQ(service->getBookmark(gen1_1), ofVerse[1]);
    EXPECT_EQ(service->getBookmark(gen1_2), service->bookmarks()[0]);
    runTask(service->removeBookmark(ofVerse[1].id));
    EXPECT_FALSE(service->isBookmarked(gen1_1));
    EXPECT_TRUE(service->bookmarksOf(gen1_1).isEmpty());
    EXPECT_TRUE(service->isBookmarked(gen1_2));

    runTask(service->addUnderline(gen1_1, HighlightColor::green));
    runTask(service->addUnderline(gen1_3, HighlightColor::pink)); // replaced in place
    EXPECT_EQ(service->getUnderline(gen1_3)->color, HighlightColor::pink);
    EXPECT_EQ(service->getUnderline(gen1_1)->color, HighlightColor::green);
    runTask(service->removeUnderline(gen1_3));
    EXPECT_FALSE(service->getUnderline(gen1_3).has_value());
    EXPECT_EQ(service->getUnderline(gen1_1)->color, HighlightColor::green);

    // Merged data brings its own records.
    ProfileData merged = *service->activeData();
    // Merged data replaces the lists, and the index must answer from the merged records.
    merged.bookmarks = {Bookmark::create(gen1_3)};
    merged.underlines.clear();
    merged.readingMarks = {ReadingMark{"gen", 1, true, Timestamp::now()}};
    runTask(service->applyMergedData(merged));
    EXPECT_TRUE(service->isBookmarked(gen1_3));
    EXPECT_FALSE(service->isBookmarked(gen1_2));
    EXPECT_FALSE(service->getUnderline(gen1_1).has_value());
    EXPECT_TRUE(service->isChapterRead("gen", 1));

    // Another profile has none of them.
    const UserProfile other = runTask(service->createProfile("Ben")).profile;
    // Selecting another profile leaves none of the first profile's records in the index.
    runTask(service->selectProfile(other.id));
    EXPECT_FALSE(service->isBookmarked(gen1_3));
    EXPECT_FALSE(service->isChapterRead("gen", 1));
}

TEST_F(Profiles, EachNotificationSaysWhatChanged)
{
    using Change = ProfileService::Change;
    using Changes = ProfileService::Changes;
    startWithProfile();
    runTask(service->addNote(Note::create("Body", "Note")));
    runTask(service->addBookmark(gen1_1));
    const Note note = service->notes()[0];

    struct Case {
        const char *what;
        std::function<void(ProfileService &)> run;
        // Changes is a set of parts; one case expects two parts together.
        std::optional<Changes> parts; // none: no notification at all
    };
    const Case cases[] = {
        {"bookmark added", [](ProfileService &s) { runTask(s.addBookmark(gen1_2)); }, Changes(Change::bookmarks)},
        {"bookmark removed", [](ProfileService &s) { runTask(s.removeBookmark(s.bookmarks()[0].id)); },
         Changes(Change::bookmarks)},
        {"highlight added", [](ProfileService &s) { runTask(s.addUnderline(gen1_1, HighlightColor::blue)); },
         Changes(Change::highlights)},
        {"highlight removed", [](ProfileService &s) { runTask(s.removeUnderline(gen1_1)); }, Changes(Change::highlights)},
        {"note updated", [&](ProfileService &s) { runTask(s.updateNote(note.copyWith("New", "New", {}))); },
         Changes(Change::notes)},
        {"unknown note updated", [](ProfileService &s) { runTask(s.updateNote(Note::create("x", "x"))); }, std::nullopt},
        {"note deleted", [&](ProfileService &s) { runTask(s.deleteNote(note.id)); }, Changes(Change::notes)},
        {"chapter read", [](ProfileService &s) { runTask(s.setChapterRead("gen", 1, true)); }, Changes(Change::readMarks)},
        {"font size", [](ProfileService &s) { runTask(s.updateFontSize(22)); }, Changes(Change::fontSize)},
        {"reading position", [](ProfileService &s) {
             runTask(s.updateReadingPosition(ReadingPosition::create("gen", 2)));
         }, std::nullopt},
        {"merged data with one more note and a new size",
         [](ProfileService &s) {
             // The copy is equal in value but shares no objects, so only parts whose values
             // differ, notes and font size, are expected in the notification.
             ProfileData merged = ProfileData::fromJson(s.activeData()->toJson()); // equal, shares nothing
             merged.notes.append(Note::create("Merged", "Merged"));
             merged.fontSize = 26;
             runTask(s.applyMergedData(merged));
         },
         Changes(Change::notes) | Change::fontSize},
        {"profile renamed", [](ProfileService &s) { runTask(s.updateProfile(s.activeProfile()->copyWith({.name = QString("B")}))); },
         Changes(Change::profile)},
        {"profile created", [](ProfileService &s) { runTask(s.createProfile("Ben")); }, Changes(Change::profile)},
        {"left", [](ProfileService &s) { runTask(s.logout()); }, Change::profile | ProfileService::kAllData},
        {"selected", [](ProfileService &s) { runTask(s.selectProfile(s.profiles()[0].id)); },
         Change::profile | ProfileService::kAllData},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Changes> parts;
        int changed = 0;
        const auto partsConnection = QObject::connect(service.get(), &ProfileService::partsChanged,
                                                      [&](ProfileService::Changes p) { parts.push_back(p); });
        const auto changedConnection =
            QObject::connect(service.get(), &ProfileService::changed, [&] { EXPECT_EQ(++changed, int(parts.size())); });
        c.run(*service);
        QObject::disconnect(partsConnection);
        QObject::disconnect(changedConnection);
        if (c.parts) {
            // Exactly one partsChanged per action that notifies.
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_EQ(parts[0], *c.parts);
        } else {
            EXPECT_TRUE(parts.empty());
        }
        EXPECT_EQ(changed, int(parts.size()));
    }
}

namespace {

ReadingPosition at119(double offset)
{
    // Chapter 119 of "psa" with no verse, at the given scroll offset.
    return ReadingPosition::create("psa", 119, std::nullopt, offset);
}

} // namespace

// Scrolling keeps the newest position in memory and writes it once scrolling rests; a new
// chapter, any other save, leaving the profile, flush() and the service's end write it at once.
TEST_F(Profiles, TheReadingPositionIsWrittenOnceScrollingRests)
{
    // The clock lets the test move time by hand, so the quiet time passes only through advance.
    test::ManualClock clock;
    const UserProfile p = startWithProfile();
    // The first position in a chapter is written without waiting.
    runTask(service->updateReadingPosition(at119(0))); // a new chapter: written at once
    EXPECT_EQ(storedData(p.id).lastPosition->chapter, 119);
    auto s = store();
    const int writesBefore = s->writeCount();

    // A burst of 100 positions: in memory at once, on disk once, after the quiet time.
    std::vector<QCoro::Task<SaveResult>> burst;
    // A hundred positions; memory holds the last at once, 100 × 10.0 = 1000.
    for (int i = 1; i <= 100; ++i)
        burst.push_back(service->updateReadingPosition(at119(i * 10.0)));
    EXPECT_EQ(service->activeData()->lastPosition->scrollOffset, 1000.0);
    // Pending events run but no time passes, so nothing is written yet.
    test::drainEvents();
    EXPECT_EQ(s->writeCount(), writesBefore);
    EXPECT_FALSE(burst.back().isReady());
    // One millisecond short of the quiet time still writes nothing; the last millisecond makes one
    // write, after which all 100 tasks report saved.
    clock.advance(ProfileService::kPositionQuietTime - std::chrono::milliseconds(1));
    EXPECT_EQ(s->writeCount(), writesBefore);
    clock.advance(std::chrono::milliseconds(1));
    for (auto &task : burst)
        EXPECT_TRUE(runTask(std::move(task)).saved());
    EXPECT_EQ(s->writeCount(), writesBefore + 1);
    EXPECT_EQ(storedData(p.id).lastPosition->scrollOffset, 1000.0);

    // Any other save carries the position waiting.
    auto scrolled = service->updateReadingPosition(at119(1100));
    // The bookmark save writes the waiting position too, and leaves no timer running.
    runTask(service->addBookmark(gen1_1));
    EXPECT_TRUE(runTask(std::move(scrolled)).saved());
    EXPECT_EQ(storedData(p.id).lastPosition->scrollOffset, 1100.0);
    EXPECT_EQ(clock.activeTimerCount(), 0);

    // flush() writes it now; a change of profile writes it under the profile it belongs to.
    auto flushed = service->updateReadingPosition(at119(1200));
    EXPECT_TRUE(runTask(service->flush()).saved());
    EXPECT_EQ(storedData(p.id).lastPosition->scrollOffset, 1200.0);
    runTask(std::move(flushed));
    auto left = service->updateReadingPosition(at119(1300));
    // Selecting another profile writes the waiting 1300 under p, and the new profile gets no data
    // key, since nothing of its own changed.
    const UserProfile other = runTask(service->createProfile("Ben")).profile;
    runTask(service->selectProfile(other.id));
    runTask(std::move(left));
    EXPECT_EQ(storedData(p.id).lastPosition->scrollOffset, 1300.0);
    EXPECT_FALSE(store()->containsKey(ProfileService::kDataKeyPrefix + other.id));
    runTask(service->selectProfile(p.id));
    // Selecting p again reads the 1300 written on the way out.
    EXPECT_EQ(service->activeData()->lastPosition->scrollOffset, 1300.0);
}

TEST_F(Profiles, QuittingWritesTheLastPosition)
{
    test::ManualClock clock;
    const UserProfile p = startWithProfile();
    runTask(service->updateReadingPosition(at119(0)));
    // Two positions given without waiting; each task logs under "Position: " if it fails.
    fireAndForget(service->updateReadingPosition(at119(512)), "Position: ");
    fireAndForget(service->updateReadingPosition(at119(640)), "Position: ");
    // The service is destroyed before any quiet time passes; drainEvents lets the final write
    // finish before the store is read.
    service.reset(); // the app's end: no quiet time passes
    test::drainEvents();
    EXPECT_EQ(storedData(p.id).lastPosition->scrollOffset, 640.0);

    auto again = makeService();
    runTask(again->initialize());
    EXPECT_EQ(again->activeData()->lastPosition->scrollOffset, 640.0);
}

// Bookmarks, highlights and read marks change the verse index for their record only; after
// any sequence of changes it answers as the lists themselves do.
TEST_F(Profiles, TheVerseIndexAgreesWithTheListsAfterManyChanges)
{
    startWithProfile();
    // A fixed seed makes the 300 steps the same on every run.
    QRandomGenerator random(3);
    // Only six verses, so steps keep hitting verses that already have records.
    const auto verse = [&] { return VerseReference{"gen", 1, QString::number(1 + random.bounded(6))}; };
    for (int step = 0; step < 300; ++step) {
        // Six kinds of step; the default removes an unknown id, which only adds a deletion record.
        switch (random.bounded(6)) {
        case 0: runTask(service->addBookmark(verse())); break;
        case 1:
            if (!service->bookmarks().isEmpty())
                runTask(service->removeBookmark(service->bookmarks()[random.bounded(int(service->bookmarks().size()))].id));
            break;
        // The cast gives one of the first five colour values.
        case 2: runTask(service->addUnderline(verse(), HighlightColor(random.bounded(5)))); break;
        case 3: runTask(service->removeUnderline(verse())); break;
        // Chapters 1 to 4 of "gen", marked read or unread at random.
        case 4: runTask(service->setChapterRead("gen", 1 + random.bounded(4), random.bounded(2) == 1)); break;
        default: runTask(service->removeBookmark("unknown")); break;
        }
    }
    const ProfileData data = *service->activeData();
    // Expected answers come from the lists: every bookmark of the verse in list order, the first
    // underline of the verse, and the first mark of the chapter, or unread when none.
    for (int v = 1; v <= 6; ++v) {
        SCOPED_TRACE(v);
        const VerseReference ref{"gen", 1, QString::number(v)};
        QList<Bookmark> marks;
        for (const Bookmark &b : data.bookmarks) {
            if (b.reference == ref)
                marks.append(b);
        }
        EXPECT_EQ(service->bookmarksOf(ref), marks);
        EXPECT_EQ(service->isBookmarked(ref), !marks.isEmpty());
        std::optional<Underline> first;
        for (const Underline &u : data.underlines) {
            if (u.reference == ref && !first)
                first = u;
        }
        EXPECT_EQ(service->getUnderline(ref), first);
    }
    for (int chapter = 1; chapter <= 4; ++chapter) {
        bool read = false;
        for (const ReadingMark &m : data.readingMarks) {
            if (m.bookId == "gen" && m.chapter == chapter) {
                read = m.read;
                break;
            }
        }
        EXPECT_EQ(service->isChapterRead("gen", chapter), read) << chapter;
    }
    // What is stored reads back as the same data.
    auto reread = makeService();
    runTask(reread->initialize());
    EXPECT_EQ(*reread->activeData(), data);
}

// A profile list or a profile's data stored in a form the app does not read stays as it was:
// the list is copied aside and the data leaves its profile inactive, nothing overwritten.
TEST_F(Profiles, StoredValuesOfOtherKindsAreNeverLost)
{
    const UserProfile p = UserProfile::create("Anna");
    const QByteArray list = "[" + json::dump(p.toJson()) + "]";
    const QByteArray data = R"({"bookmarks":[],"fontSize":20.0})";
    {
        // The legacy file holds the profile list and the data as JSON values rather than strings,
        // under the keys user_profiles, active_profile_id and profile_data_ followed by the id.
        QFile file(QDir(dir.path()).filePath(PreferencesStore::legacyFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"user_profiles\":" + list + ",\"active_profile_id\":\"" + p.id.toUtf8() + "\",\"profile_data_" +
                   p.id.toUtf8() + "\":" + data + "}");
    }
    test::LogCapture log;
    runTask(service->initialize());
    EXPECT_FALSE(service->activeProfile().has_value());
    EXPECT_EQ(json::parse(*store()->getString(ProfileService::kUnreadableProfilesKey)), json::parse(list));
    // Creating a profile writes the profile list, so the checks below show that this write left
    // the other values as they were.
    runTask(service->createProfile("Ben"));
    service.reset();
    test::drainEvents();

    const auto onDisk = store();
    // storedJson reads the data still held as a JSON value.
    EXPECT_EQ(json::parse(*onDisk->storedJson(ProfileService::kDataKeyPrefix + p.id)), json::parse(data)); // untouched
    EXPECT_EQ(json::parse(*onDisk->getString(ProfileService::kUnreadableProfilesKey)), json::parse(list));
}

// A large profile read at start leaves its notes' ink and photos in the store: they read back
// equal when used, and every change of other records leaves them untouched, whether they were
// read meanwhile or not. Small lists change in place and what is stored follows each change
// exactly.
TEST_F(Profiles, InkAndPhotosLeftInTheStoreSurviveEveryChange)
{
    startWithProfile();
    QRandomGenerator random(3);
    Handwriting ink;
    // 40 strokes of 60 points, 2400 in all; coordinates are whole multiples of 1/10000, so they
    // keep their value when stored to four decimals.
    for (int s = 0; s < 40; ++s) {
        InkStroke stroke;
        // Four decimals, as ink is stored.
        for (int i = 0; i < 60; ++i)
            stroke.points.append(InkPoint{random.bounded(10000) / 10000.0, random.bounded(10000) / 10000.0, 0.5});
        ink.strokes.append(stroke);
    }
    // A photo of 20000 characters makes the note's members large.
    const NotePhoto photo{"1700000000000000", 0.1, 0.2, 0.5, 0.4, QString(20000, u'P')};
    runTask(service->addNote(Note::create("Inked\nbody", "Inked", {.ink = ink, .photos = {photo}})));
    runTask(service->addNote(Note::create("Plain", "Plain")));
    // Three hundred bookmarks make the profile large.
    for (int i = 0; i < 300; ++i)
        runTask(service->addBookmark(VerseReference{"psa", 1 + i / 20, QString::number(1 + i % 20)}));
    const ProfileData before = *service->activeData();
    service.reset();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        service = makeService();
        runTask(service->initialize());
        // After each start the ink is still left in the store.
        const Note inked = service->notes()[0];
        ASSERT_TRUE(inked.ink.isStored()) << "still in the store";
        // Round 1 reads the ink before the changes, round 0 does not; the changes must keep it
        // either way.
        if (round == 1) {
            EXPECT_EQ(*inked.ink, ink) << "read when used";
        }
        runTask(service->addUnderline(gen1_1, HighlightColor::green));
        runTask(service->addUnderline(gen1_1, HighlightColor::blue));
        // One bookmark removed per round, so two rounds leave 298.
        runTask(service->removeBookmark(service->bookmarks()[150].id));
        // The chapter mark flips between rounds, so round 1 changes the stored mark.
        runTask(service->setChapterRead("gen", 1, round == 0));
        runTask(service->removeUnderline(gen1_1));
        const ProfileData now = *service->activeData();
        // What is stored matches memory after each round's changes.
        EXPECT_EQ(storedData(service->activeProfile()->id), now);
        EXPECT_EQ(now.notes, before.notes);
        service.reset();
    }
    service = makeService();
    runTask(service->initialize());
    EXPECT_EQ(service->notes(), before.notes);
    EXPECT_EQ(service->notes()[0].photos, QList<NotePhoto>{photo});
    EXPECT_EQ(service->bookmarks().size(), 298);
}

// A profile's data stored as one text (as earlier versions stored it, when it was not made into
// rows) loads as rows would, and is stored as rows by its next change; one that does not parse
// stays as it is.
TEST_F(Profiles, DataStoredAsOneTextLoadsAndBecomesRowsAtItsNextChange)
{
    const UserProfile p = startWithProfile();
    runTask(service->addBookmark(gen1_1));
    // A 100000-character note makes the text large.
    runTask(service->addNote(Note::create(QString(100000, u'x'), "Long")));
    const ProfileData kept = *service->activeData();
    service.reset();

    struct Case {
        const char *name;
        std::optional<QString> storedText; // none: the data above
    };
    const Case cases[] = {
        {"readable", std::nullopt},
        {"unreadable", "{\"bookmarks\": 5, \"pad\": \"" + QString(100000, u'p') + "\"}"},
    };
    const QString key = ProfileService::kDataKeyPrefix + p.id;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The data is written as one string: either the text of the data above or an unreadable
        // text padded with 100000 characters.
        runTask(store()->setString(key, c.storedText.value_or(json::dumpString(kept.toJson()))));
        service = makeService();
        runTask(service->initialize());
        if (c.storedText) {
            EXPECT_FALSE(service->activeProfile().has_value());
            // Unreadable text is kept exactly as written.
            EXPECT_EQ(*store()->getString(key), *c.storedText);
        } else {
            ASSERT_TRUE(service->activeData());
            EXPECT_EQ(*service->activeData(), kept);
            // Data loaded from one text stays that way until the next change, after which it is
            // held as records.
            EXPECT_FALSE(store()->holdsRecords(key));
            runTask(service->addBookmark(gen1_2));
            EXPECT_TRUE(store()->holdsRecords(key));
            EXPECT_EQ(storedData(p.id), *service->activeData());
        }
        service.reset();
    }
}
