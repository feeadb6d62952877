/*
 * Tests the profile service against a preferences store kept in a temporary folder. Each test gets
 * a fresh service from SetUp and drives its coroutine tasks to completion with runTask. It then
 * checks both the service's in-memory state and the JSON stored under kProfilesKey,
 * kActiveProfileKey and kDataKeyPrefix plus a profile id. QSignalSpy counts show which operations
 * emit changed and which stay quiet. A second service built over the same folder shows what
 * persists across a restart.
 */
#include "app/core/json.h"
#include "tests/support/memory_asset_source.h"
#include "app/platform/preferences_store.h"
#include "app/services/bible_service.h"
#include "app/services/profile_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

const VerseReference gen1_1{"gen", 1, "1"};
const VerseReference gen1_2{"gen", 1, "2"};
const VerseReference gen1_3{"gen", 1, "3"};

// Members are constructed in declaration order, so assets exists before bible takes its address.
// They are destroyed in reverse, so service goes before bible and the folder.
struct Profiles : ::testing::Test {
    QTemporaryDir dir;
    MemoryAssetSource assets;
    BibleService bible{&assets};
    std::unique_ptr<ProfileService> service;

    void SetUp() override { service = makeService(); }

    // Builds another service over the same folder and BibleService, which is how a restart is
    // imitated.
    std::unique_ptr<ProfileService> makeService() { return std::make_unique<ProfileService>(dir.path(), &bible); }

    // Opens a separate store over the folder on each call, so checks read stored values rather
    // than the service's own lists.
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::open(dir.path())); }

    // A profile made, selected and ready for data changes.
    UserProfile startWithProfile()
    {
        runTask(service->initialize());
        UserProfile p = runTask(service->createProfile("Anna"));
        runTask(service->selectProfile(p.id));
        return p;
    }

    // Reads one profile's stored data back by parsing the JSON string under the data prefix plus
    // its id.
    ProfileData storedData(const QString &id)
    {
        return ProfileData::fromJson(json::parse(*store()->getString(ProfileService::kDataKeyPrefix + id)));
    }
};

} // namespace

// On an empty folder, initialize emits changed exactly once. With no profile selected, later data
// changes neither emit nor store anything.
TEST_F(Profiles, FirstStartHasNothingAndNotifiesOnce)
{
    QSignalSpy spy(service.get(), &ProfileService::changed);
    runTask(service->initialize());
    EXPECT_TRUE(service->profiles().isEmpty());
    EXPECT_FALSE(service->activeProfile().has_value());
    EXPECT_EQ(service->activeData(), nullptr);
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
    // Nine profiles without a given colour. The first and ninth share one, so the default colours
    // repeat after eight. Nine creates plus the one with a given colour make the ten notifications
    // counted below.
    for (int i = 0; i < 9; ++i)
        made.append(runTask(service->createProfile(QString("P%1").arg(i))));
    EXPECT_EQ(made[0].avatarColor, "#4CAF50");
    EXPECT_EQ(made[7].avatarColor, "#607D8B");
    EXPECT_EQ(made[8].avatarColor, "#4CAF50"); // the ninth starts the table again
    EXPECT_EQ(runTask(service->createProfile("Given", QString("#123456"))).avatarColor, "#123456");
    EXPECT_FALSE(service->activeProfile().has_value()); // creating does not select
    EXPECT_EQ(spy.count(), 10);

    // Captured before selecting, because selecting stamps the profile as used again.
    const Timestamp before = made[3].lastUsedAt;
    runTask(service->selectProfile(made[3].id));
    ASSERT_TRUE(service->activeProfile().has_value());
    EXPECT_EQ(service->activeProfile()->id, made[3].id);
    EXPECT_TRUE(service->activeProfile()->lastUsedAt.isAfter(before));
    // A newly selected profile starts from default data, with a font size of 18.
    EXPECT_EQ(service->activeData()->fontSize, 18.0);
    EXPECT_EQ(*store()->getString(ProfileService::kActiveProfileKey), made[3].id);
    const Json list = json::parse(*store()->getString(ProfileService::kProfilesKey));
    // The stored list's fourth entry already carries the new lastUsedAt, so selecting writes the
    // profile list back.
    EXPECT_EQ(UserProfile::fromJson(list[3]), *service->activeProfile());

    test::LogCapture log;
    // An unknown id only logs. The selection stays the same, and the count rises only by the
    // earlier real selection (10 to 11).
    runTask(service->selectProfile("nobody"));
    EXPECT_TRUE(log.contains("Profile not found: nobody"));
    EXPECT_EQ(service->activeProfile()->id, made[3].id);
    EXPECT_EQ(spy.count(), 11);
}

// Three saves are started before any is awaited. All three must survive in memory and in the
// store, so no later save may overwrite an earlier one with stale data.
TEST_F(Profiles, ChangesStartedWithoutWaitingAllSurvive)
{
    const UserProfile p = startWithProfile();
    QSignalSpy spy(service.get(), &ProfileService::changed);
    auto a = service->addUnderline(gen1_1, HighlightColor::yellow);
    auto b = service->addUnderline(gen1_2, HighlightColor::green);
    auto c = service->addUnderline(gen1_3, HighlightColor::blue);
    runTask(std::move(a));
    runTask(std::move(b));
    runTask(std::move(c));
    EXPECT_EQ(service->underlines().size(), 3);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(storedData(p.id), *service->activeData());
}

TEST_F(Profiles, HighlightsBookmarksAndNotesLeaveDeletionRecords)
{
    startWithProfile();
    runTask(service->addUnderline(gen1_1, HighlightColor::yellow));
    runTask(service->addUnderline(gen1_2, HighlightColor::yellow));
    const QString firstId = service->underlines()[0].id;

    // Highlighting an already highlighted verse replaces the entry in place with a new id. It
    // records the old id as deleted under "underlines".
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
    // A range reference such as "3-4" does not match the single verse "3".
    EXPECT_FALSE(service->isBookmarked(VerseReference{"gen", 1, "3-4"}));
    const QString bookmarkId = service->getBookmark(gen1_3)->id;
    runTask(service->removeBookmark(bookmarkId));
    runTask(service->removeUnderline(gen1_2));
    // Order of records here: the first underline, then the bookmark, then gen1_2's underline.
    // Removing the bookmark again moves its record to the end rather than adding a second one.
    // That gives underline, underline, bookmark.
    runTask(service->removeBookmark(bookmarkId)); // twice: one record, the later one, last
    const auto records = service->activeData()->deletedItems;
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].collection, "underlines");
    EXPECT_EQ(records[2].collection, "bookmarks");
    EXPECT_EQ(records[2].itemId, bookmarkId);
    EXPECT_FALSE(service->isBookmarked(gen1_3));

    // Removing an id that was never stored still leaves a deletion record.
    runTask(service->removeBookmark("unknown")); // still recorded
    EXPECT_EQ(service->activeData()->deletedItems.last().itemId, "unknown");

    QSignalSpy spy(service.get(), &ProfileService::changed);
    Note note = Note::create("Title\nbody", "Title");
    runTask(service->addNote(note));
    // An update whose note id is absent changes nothing and emits nothing, so the count stays at
    // the 1 from addNote.
    runTask(service->updateNote(Note::create("x", "x"))); // unknown id: nothing at all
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
    // Unmarking keeps the mark but moves it to the end as unread. The marks go from gen:1, gen:2
    // to gen:2, gen:1.
    runTask(service->setChapterRead("gen", 1, false)); // moves to the end
    const auto marks = service->activeData()->readingMarks;
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[1].id(), "gen:1");
    EXPECT_FALSE(service->isChapterRead("gen", 1));
    EXPECT_TRUE(service->isChapterRead("gen", 2));

    runTask(service->updateFontSize(22));
    EXPECT_EQ(service->activeData()->fontSize, 22.0);

    // A reading position is stored without emitting changed. activeData hands out a snapshot
    // pointer, which later changes replace rather than edit.
    QSignalSpy spy(service.get(), &ProfileService::changed);
    const auto held = service->activeData();
    runTask(service->updateReadingPosition(ReadingPosition::create("gen", 2, QString("5"), 120.5)));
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
    // The old service is destroyed first, so the new one reads only what reached the folder.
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
    const UserProfile other = runTask(service->createProfile("Ben"));
    runTask(service->addBookmark(gen1_1));

    // Deleting a profile that is not selected leaves the selection alone.
    runTask(service->deleteProfile(other.id)); // the active one is untouched
    EXPECT_EQ(service->activeProfile()->id, active.id);
    EXPECT_EQ(service->profiles().size(), 1);

    // Deleting the selected profile clears the selection. It also removes both its data key and
    // the stored active id.
    runTask(service->deleteProfile(active.id));
    EXPECT_FALSE(service->activeProfile().has_value());
    EXPECT_FALSE(store()->containsKey(ProfileService::kDataKeyPrefix + active.id));
    EXPECT_FALSE(store()->containsKey(ProfileService::kActiveProfileKey));

    const UserProfile c = runTask(service->createProfile("Cara"));
    runTask(service->selectProfile(c.id));
    // Logging out forgets only the active id. Profiles and their data stay in the store.
    runTask(service->logout());
    EXPECT_FALSE(service->activeProfile().has_value());
    EXPECT_EQ(service->profiles().size(), 1); // profiles and data stay
    EXPECT_FALSE(store()->containsKey(ProfileService::kActiveProfileKey));

    // updateProfile matches by id and replaces the stored profile's fields, here its name.
    UserProfile renamed = c.copyWith({.name = QString("Cara B")});
    runTask(service->updateProfile(renamed));
    EXPECT_EQ(service->profiles()[0].name, "Cara B");
}

TEST_F(Profiles, UnreadableStoredDataIsKeptAndNeverLocksTheUserOut)
{
    auto s = store();
    const UserProfile p = UserProfile::create("Anna");
    runTask(s->setString(ProfileService::kProfilesKey, json::dumpString(Json::array({p.toJson()}))));
    runTask(s->setString(ProfileService::kActiveProfileKey, p.id));
    // A number where a list of bookmarks belongs makes the data unreadable. The profile is still
    // listed but not selected, and the stored text stays exactly as it was.
    runTask(s->setString(ProfileService::kDataKeyPrefix + p.id, "{\"bookmarks\": 5}"));

    test::LogCapture log;
    runTask(service->initialize());
    EXPECT_EQ(service->profiles().size(), 1);
    EXPECT_FALSE(service->activeProfile().has_value());
    EXPECT_EQ(*s->getString(ProfileService::kDataKeyPrefix + p.id), "{\"bookmarks\": 5}"); // untouched

    // A profile list that is not a list of profiles is kept aside; start-up goes on.
    runTask(s->setString(ProfileService::kProfilesKey, "[{\"id\": 1}]"));
    auto fresh = makeService();
    runTask(fresh->initialize());
    EXPECT_TRUE(fresh->profiles().isEmpty());
    EXPECT_EQ(*s->getString(ProfileService::kUnreadableProfilesKey), "[{\"id\": 1}]");
    EXPECT_TRUE(log.contains(ProfileService::kUnreadableProfilesKey));
}

// Stored data in the older "memos" form is converted on load. Each memo becomes a note whose id is
// prefixed "memo-". The converted data is written back, with the memos still kept alongside the
// new notes.
TEST_F(Profiles, OldMemosBecomeNotesOnLoadAndAreWrittenBack)
{
    auto s = store();
    const UserProfile p = UserProfile::create("Anna");
    runTask(s->setString(ProfileService::kProfilesKey, json::dumpString(Json::array({p.toJson()}))));
    runTask(s->setString(ProfileService::kActiveProfileKey, p.id));
    runTask(s->setString(ProfileService::kDataKeyPrefix + p.id,
                         R"({"memos":[{"id":"m1","reference":{"bookId":"gen","chapter":1,"verse":"1"},
                             "content":"Light","createdAt":"2024-01-01T10:00:00.000",
                             "updatedAt":"2024-01-02T10:00:00.000"}]})"));
    runTask(service->initialize());
    ASSERT_EQ(service->notes().size(), 1);
    EXPECT_EQ(service->notes()[0].id, "memo-m1");
    // The bible service has no book index loaded here, so the title is built from the book id with
    // chapter and verse.
    EXPECT_EQ(service->notes()[0].title, "gen 1:1"); // no index loaded: the book id stands in
    EXPECT_EQ(storedData(p.id).notes.size(), 1);
    EXPECT_EQ(storedData(p.id).memos.size(), 1);
}
