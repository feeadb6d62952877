// Two installations signed in as the same user, each with its own profile folder, syncing
// through one cloud: the fake store, and the REST client against a stand-in database.
// Whatever order edits, deletions and syncs come in, both end with the same data and
// nothing is lost.

#include "app/platform/cloud/cloud_app.h"
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/rest_cloud_store.h"
#include "app/models/record_json.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/manual_clock.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ostrel;
using namespace std::chrono_literals;
using ostrel::test::FakeAuthClient;
using ostrel::test::FakeCloudStore;
using ostrel::test::ManualClock;
using ostrel::test::runTask;
using ostrel::test::StandInDatabase;

namespace {

// Runs two devices signed in to one account, each with its own temporary profile folder. They sync
// either through one FakeCloudStore shared by way of SharedStore, or through RestCloudStore
// clients talking to a StandInDatabase. SyncedDevice wires ProfileService, CloudApp and
// FirestoreSyncService in the order they need and does a first restore. The TwoDevices fixture
// builds two devices per scenario and disposes both sync services at the end. The parameterised
// test shares a note, has one device delete it while the other re-edits it in both orders and both
// sync orders, and compares syncedData from each side. A second test inspects the commit body the
// REST client sends for one note, and the note a pull gives back.
const CloudUser kAnnaAccount{"uid-anna", QString("anna@example.org"), std::nullopt, true, false, {"password"}};

// Lets several devices share one fake store.
class SharedStore final : public CloudStore {
public:
    // Forwards every call to the target without owning it, so several devices can commit to and
    // read from one fake store; the fixture's fakeCloud has to outlive both devices.
    explicit SharedStore(CloudStore *target) : m_target(target) {}
    QCoro::Task<std::optional<CloudDocument>> getDocument(QString path) override { return m_target->getDocument(path); }
    QCoro::Task<QList<CloudDocument>> listDocuments(QString path, Deadline deadline) override
    {
        return m_target->listDocuments(path, deadline);
    }
    QCoro::Task<> commit(CloudWriteBatch batch) override { return m_target->commit(batch); }

private:
    CloudStore *m_target;
};

enum class Cloud { fake, rest };

// One installation: its own preferences folder, profile and sync service.
struct SyncedDevice {
    // Declared before profiles so the folder exists when profiles is built from dir.path(), since
    // members are constructed in declaration order.
    QTemporaryDir dir;
    ProfileService profiles;
    std::unique_ptr<CloudApp> cloud;
    std::unique_ptr<FirestoreSyncService> sync;

    // The user is set on the auth client before CloudApp takes ownership of it and of the store. A
    // profile is created and selected before the sync service initializes, and the first restore
    // for that profile must succeed. Every test therefore starts from a synced, signed-in device.
    SyncedDevice(BibleService *bible, std::unique_ptr<FakeAuthClient> auth, std::unique_ptr<CloudStore> store)
        : profiles(dir.path(), bible)
    {
        auth->setCurrentUser(kAnnaAccount);
        cloud = std::make_unique<CloudApp>("demo", std::move(auth), std::move(store));
        sync = std::make_unique<FirestoreSyncService>(&profiles, cloud.get());
        runTask(profiles.initialize());
        const UserProfile profile = runTask(profiles.createProfile("Anna")).profile;
        runTask(profiles.selectProfile(profile.id));
        runTask(sync->initialize());
        EXPECT_TRUE(runTask(sync->restoreForActiveProfile()).success);
    }

    // One sync round as the tests use it: any result other than SyncResult::ok() fails the test
    // but lets it continue.
    void restore() { EXPECT_EQ(runTask(sync->restoreForActiveProfile(true)), SyncResult::ok()); }
    // Linear search of the profile's notes; nullopt means the note is absent, for example after a
    // deletion was pulled.
    std::optional<Note> note(const QString &id) const
    {
        for (const Note &n : profiles.notes()) {
            if (n.id == id)
                return n;
        }
        return std::nullopt;
    }
};

// The synced part of a profile's data, each list in id order: devices may list items in
// another order (their own first), which is not a difference in data.
Json syncedData(const ProfileData &data)
{
    // Takes the list by value, so sorting leaves the profile's data untouched, then orders it by
    // the given key before converting it to JSON.
    auto sorted = [](auto list, auto key) {
        std::sort(list.begin(), list.end(), [&](const auto &a, const auto &b) { return key(a) < key(b); });
        return json::listJson(list);
    };
    // Only these six lists are compared; the reading position and settings are not part of this
    // check.
    Json out = Json::object();
    out["bookmarks"] = sorted(data.bookmarks, [](const Bookmark &b) { return b.id; });
    out["underlines"] = sorted(data.underlines, [](const Underline &u) { return u.id; });
    out["memos"] = sorted(data.memos, [](const VerseMemo &m) { return m.id; });
    out["notes"] = sorted(data.notes, [](const Note &n) { return n.id; });
    // Deletion records are keyed by collection and item id together, so records with equal ids in
    // different collections still sort apart.
    out["deletedItems"] = sorted(data.deletedItems, [](const DeletionRecord &d) { return d.collection + ':' + d.itemId; });
    out["readingMarks"] = sorted(data.readingMarks, [](const ReadingMark &m) { return m.id(); });
    return out;
}

struct Scenario {
    const char *name;
    Cloud cloud;
    bool deleteBeforeReEdit; // B deletes the note, then A (not knowing) edits it again; or the other way
    // When true, the deleting device B runs its restore before A in both rounds; otherwise A goes
    // first.
    bool deleterSyncsFirst;
};

// Lets gtest print a scenario by its name in failure messages instead of as raw bytes.
void PrintTo(const Scenario &scenario, std::ostream *out)
{
    *out << scenario.name;
}

class TwoDevices : public ::testing::TestWithParam<Scenario> {
protected:
    ManualClock clock;
    MemoryAssetSource assets;
    BibleService bible{&assets};
    // Declared before a and b, so the shared stores outlive both devices: members are destroyed in
    // reverse order, a and b first.
    FakeCloudStore fakeCloud;
    StandInDatabase database;
    std::unique_ptr<SyncedDevice> a;
    std::unique_ptr<SyncedDevice> b;

    void SetUp() override
    {
        a = makeDevice();
        b = makeDevice();
    }

    // dispose is called on both devices before the wait. The test then waits until neither sync
    // service is busy, so no sync task is still running when the devices and stores are destroyed.
    void TearDown() override
    {
        a->sync->dispose();
        b->sync->dispose();
        EXPECT_TRUE(test::waitUntil([this] { return !a->sync->isBusy() && !b->sync->isBusy(); }));
    }

    std::unique_ptr<SyncedDevice> makeDevice()
    {
        auto auth = std::make_unique<FakeAuthClient>();
        std::unique_ptr<CloudStore> store;
        if (GetParam().cloud == Cloud::fake)
            store = std::make_unique<SharedStore>(&fakeCloud);
        else
            store = std::make_unique<RestCloudStore>(database.options(), std::make_shared<CloudHttp>(), auth.get());
        return std::make_unique<SyncedDevice>(&bible, std::move(auth), std::move(store));
    }

    bool cloudHas(const QString &path) const
    {
        // Looks up the document in whichever cloud the scenario uses.
        return GetParam().cloud == Cloud::fake ? fakeCloud.document(path).has_value() : database.document(path).has_value();
    }

    // Time moves a little between actions (never the 2 s of a debounced push: syncs here
    // are the test's own).
    void later() { clock.advance(10ms); }
};

} // namespace

TEST_P(TwoDevices, EditDeleteAndReEditEndTheSameOnBoth)
{
    const Scenario &s = GetParam();
    // Each device adds something of its own, and they share one note.
    runTask(a->profiles.addBookmark({"gen", 1, "1"}));
    runTask(b->profiles.addUnderline({"exo", 3, "14"}, HighlightColor::blue));
    runTask(b->profiles.setChapterRead("exo", 3, true));
    const Note note = Note::create("Shared\nfirst words", "Shared");
    runTask(a->profiles.addNote(note));
    // A syncs first, so B's restore is the one that pulls A's note.
    a->restore();
    b->restore();
    ASSERT_TRUE(b->note(note.id).has_value()) << "B has A's note";

    // Edited once on B and seen by A.
    later();
    // B edits its own copy of the note and syncs; A's restore then pulls the edit, which the
    // assertion confirms.
    runTask(b->profiles.updateNote(b->note(note.id)->copyWith("Shared", "Shared\nedited on B", {})));
    b->restore();
    a->restore();
    ASSERT_EQ(a->note(note.id)->content, "Shared\nedited on B");

    // Then, without syncing in between, B deletes it and A edits it again, in the
    // scenario's order: the later of the two wins.
    const Note seenByA = *a->note(note.id);
    auto deleteOnB = [&] { runTask(b->profiles.deleteNote(note.id)); };
    auto reEditOnA = [&] { runTask(a->profiles.updateNote(seenByA.copyWith("Shared", "Shared\nre-edited on A", {}))); };
    later();
    // later() between the two actions gives them different times, so the later one is never a tie.
    if (s.deleteBeforeReEdit) {
        deleteOnB();
        later();
        reEditOnA();
    } else {
        reEditOnA();
        later();
        deleteOnB();
    }

    // first is the deleter B when deleterSyncsFirst is set, otherwise the editor A.
    SyncedDevice &first = s.deleterSyncsFirst ? *b : *a;
    SyncedDevice &second = s.deleterSyncsFirst ? *a : *b;
    later();
    // Two rounds are run. In the first round, the first device has not yet seen what the second
    // device pushes, so it syncs again. The final restore then lets the second device pick up
    // anything the first wrote in return.
    first.restore();
    second.restore();
    first.restore();
    second.restore();

    // Both sides must hold the same synced lists; each side's lists are dumped on failure to show
    // the difference.
    EXPECT_EQ(syncedData(*a->profiles.activeData()), syncedData(*b->profiles.activeData()))
        << "A: " << syncedData(*a->profiles.activeData()).dump(1) << "\nB: " << syncedData(*b->profiles.activeData()).dump(1);
    for (SyncedDevice *device : {a.get(), b.get()}) {
        if (s.deleteBeforeReEdit) {
            // The deletion came first, so the re-edit, made later, is kept on both devices with
            // A's content.
            ASSERT_TRUE(device->note(note.id).has_value()) << "an edit made after the deletion is not lost";
            EXPECT_EQ(device->note(note.id)->content, "Shared\nre-edited on A");
        } else {
            EXPECT_FALSE(device->note(note.id).has_value()) << "the later deletion wins";
        }
        EXPECT_EQ(device->profiles.bookmarks().size(), 1);
        EXPECT_EQ(device->profiles.underlines().size(), 1);
        EXPECT_TRUE(device->profiles.isChapterRead("exo", 3));
        // Both devices end with exactly one deletion record, even when the re-edit wins over it.
        EXPECT_EQ(device->profiles.activeData()->deletedItems.size(), 1);
    }
    // The note document is in the cloud only when the re-edit came after the deletion. The
    // deletion record, checked next, is there in every scenario.
    EXPECT_EQ(cloudHas("users/uid-anna/notes/" + note.id), s.deleteBeforeReEdit);
    EXPECT_TRUE(cloudHas("users/uid-anna/deletions/notes_" + note.id));
}

// Eight runs: both clouds, times both action orders, times both sync orders. The last argument
// names each run after its scenario.
INSTANTIATE_TEST_SUITE_P(
    Orders, TwoDevices,
    ::testing::Values(Scenario{"FakeDeleteThenReEditDeleterSyncsFirst", Cloud::fake, true, true},
                      Scenario{"FakeDeleteThenReEditEditorSyncsFirst", Cloud::fake, true, false},
                      Scenario{"FakeEditThenDeleteDeleterSyncsFirst", Cloud::fake, false, true},
                      Scenario{"FakeEditThenDeleteEditorSyncsFirst", Cloud::fake, false, false},
                      Scenario{"RestDeleteThenReEditDeleterSyncsFirst", Cloud::rest, true, true},
                      Scenario{"RestDeleteThenReEditEditorSyncsFirst", Cloud::rest, true, false},
                      Scenario{"RestEditThenDeleteDeleterSyncsFirst", Cloud::rest, false, true},
                      Scenario{"RestEditThenDeleteEditorSyncsFirst", Cloud::rest, false, false}),
    [](const ::testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

// What the push sends over the REST interface for a note: typed values, ink points as maps,
// colours as 64-bit integers, and the server time as a transform.
TEST(SyncOverRest, ANoteTravelsInTheDatabasesTypedForm)
{
    ManualClock clock;
    MemoryAssetSource assets;
    BibleService bible(&assets);
    StandInDatabase database;
    auto auth = std::make_unique<FakeAuthClient>();
    auto store = std::make_unique<RestCloudStore>(database.options(), std::make_shared<CloudHttp>(), auth.get());
    // The device gets a REST store pointed at the local database, so the first restore in its
    // constructor already goes over HTTP.
    SyncedDevice device(&bible, std::move(auth), std::move(store));

    Handwriting ink;
    // The stroke's fields are colour, width, pointer, and one point of x 0.25, y 0.5 and pressure
    // 0.75, all matched in the JSON below.
    ink.strokes = {InkStroke{0xFFE91E63, 2.5, "stylus", {{0.25, 0.5, 0.75}}}};
    // createdAt is a UTC time turned local, which the commit must still send as the same UTC
    // instant with its microseconds.
    const Note note = Note::create("Ink\n", "Ink",
                                   {.spans = {NoteSpan{0, 3, true, qint64(0xFF2196F3), std::nullopt}},
                                    .ink = ink,
                                    .createdAt = Timestamp::parse("2024-05-01T09:30:00.123456Z").toLocal()});
    runTask(device.profiles.addNote(note));
    // Only requests after this count are scanned, so commits from the constructor's first restore
    // are ignored.
    const qsizetype before = database.server().requests().size();
    device.restore();

    const QString name = "projects/demo/databases/(default)/documents/users/uid-anna/notes/" + note.id;
    std::optional<Json> write;
    // Looks through every commit request made during the restore and keeps the update whose
    // document name is the note's full resource name; if several match, the last one wins.
    for (const auto &request : database.server().requests().mid(before)) {
        if (!request.path.endsWith(":commit"))
            continue;
        const Json body = request.json();
        for (const Json &w : body["writes"]) {
            if (w.contains("update") && w["update"]["name"] == ss(name))
                write = w;
        }
    }
    ASSERT_TRUE(write.has_value());
    const Json &fields = (*write)["update"]["fields"];
    const Json &stroke = fields["ink"]["mapValue"]["fields"]["strokes"]["arrayValue"]["values"][0]["mapValue"]["fields"];
    // 0xFFE91E63 is 4293467747 in decimal, sent as text inside integerValue rather than as a JSON
    // number.
    EXPECT_EQ(stroke["colorValue"], Json::parse(R"({"integerValue": "4293467747"})"));
    EXPECT_EQ(stroke["points"]["arrayValue"]["values"][0],
              Json::parse(R"({"mapValue": {"fields": {"pressure": {"doubleValue": 0.75},
                                                      "x": {"doubleValue": 0.25}, "y": {"doubleValue": 0.5}}}})"));
    // The span colour 0xFF2196F3 likewise becomes 4280391411.
    EXPECT_EQ(fields["spans"]["arrayValue"]["values"][0]["mapValue"]["fields"]["colorValue"],
              Json::parse(R"({"integerValue": "4280391411"})"));
    // Written back in UTC with all six fraction digits, though the note held a local time.
    EXPECT_EQ(fields["createdAt"], Json::parse(R"({"timestampValue": "2024-05-01T09:30:00.123456Z"})"));
    // An empty list is sent as an arrayValue with no values key.
    EXPECT_EQ(fields["linkedVerses"], Json::parse(R"({"arrayValue": {}})"));
    // syncedAt is set by a transform to the server's request time.
    EXPECT_EQ((*write)["updateTransforms"], Json::parse(R"([{"fieldPath": "syncedAt", "setToServerValue": "REQUEST_TIME"}])"));
    const Json &mask = (*write)["updateMask"]["fieldPaths"];
    // The update mask lists ink.strokes as a nested field path.
    EXPECT_NE(std::find(mask.begin(), mask.end(), Json("ink.strokes")), mask.end()) << mask.dump();

    // And a pull through the same interface gives the note back as it was.
    ASSERT_EQ(device.profiles.notes().size(), 1);
    // Ink and spans compare equal after the round trip. createdAt is compared by instant, since
    // the pulled time may differ in its zone.
    EXPECT_EQ(device.profiles.notes()[0].ink, note.ink);
    EXPECT_EQ(device.profiles.notes()[0].spans, note.spans);
    EXPECT_TRUE(device.profiles.notes()[0].createdAt.isAtSameMomentAs(note.createdAt));
    // Dispose and wait, as the fixture's TearDown does, because this test has no fixture to do it.
    device.sync->dispose();
    EXPECT_TRUE(test::waitUntil([&] { return !device.sync->isBusy(); }));
}
