// Cost of the cloud sync's own work on a large profile: encoding a push into batches, and
// decoding the same data from a pull (from the database's REST pages, and from documents
// into the snapshot the merge reads). The network is not part of it. Then what the sync
// service writes to the cloud after one highlight, and after a periodic restore that brings
// nothing new, before (every push sent the whole profile) and now.

#include "bench/bench_support.h"

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/platform/cloud/cloud_app.h"
#include "app/platform/cloud/rest_values.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/cloud_snapshot_reader.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/cloud/push_baseline.h"
#include "app/services/cloud/push_batches.h"
#include "app/services/cloud/push_steps.h"
#include "app/services/profiles/profile_service.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/memory_asset_source.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace ostrel;

namespace {

double millisOf(const std::function<void()> &work)
{
    // Wall time of one call of `work`, in fractional milliseconds.
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// What the database holds after the push: each written document, the server time filled in.
CloudCollections storedDocuments(const QList<CloudWriteBatch> &batches)
{
    // Remove writes are skipped. Every serverTimestamp field gets the same `now`, so all documents
    // of one call carry one time.
    CloudCollections out;
    const CloudValue now(Clock::instance().nowUtc());
    for (const CloudWriteBatch &batch : batches) {
        for (const CloudWrite &write : batch.writes()) {
            if (write.kind == CloudWrite::Kind::remove)
                continue;
            CloudValue::Map fields = write.fields;
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                if (it->kind() == CloudValue::Kind::serverTimestamp)
                    *it = now;
            }
            // Field 2 of the path is the collection. In "users/u1/bookmarks/x" the fields are
            // users, u1, bookmarks. A collection not in the list below gives nullptr, and its
            // document is dropped.
            const QString collection = write.path.section(u'/', 2, 2);
            QList<CloudDocument> *list = collection == u"bookmarks"    ? &out.bookmarks
                                         : collection == u"underlines" ? &out.underlines
                                         : collection == u"memos"      ? &out.memos
                                         : collection == u"notes"      ? &out.notes
                                         : collection == u"deletions"  ? &out.deletions
                                         : collection == u"readingMarks" ? &out.readingMarks
                                                                         : nullptr;
            if (list)
                list->append(CloudDocument{write.path, fields});
        }
    }
    return out;
}

// The documents as the database's REST list pages carry them.
QList<QByteArray> restPages(const QList<CloudDocument> &documents)
{
    // Each document gets the full resource name and its fields in REST form. A page is closed at
    // 300 documents, so 1,000 documents give pages of 300, 300, 300 and 100. An empty list gives
    // no page.
    QList<QByteArray> pages;
    Json page = Json::object();
    page["documents"] = Json::array();
    for (const CloudDocument &doc : documents) {
        QList<RestTransform> transforms;
        Json json = Json::object();
        json["name"] = ss(QStringLiteral("projects/demo/databases/(default)/documents/") + doc.path);
        json["fields"] = toRestFields(doc.fields, transforms);
        page["documents"].push_back(std::move(json));
        if (page["documents"].size() == 300) {
            pages << json::dump(page);
            page["documents"] = Json::array();
        }
    }
    if (!page["documents"].empty())
        pages << json::dump(page);
    return pages;
}

QList<CloudDocument> parsePages(const QList<QByteArray> &pages)
{
    QList<CloudDocument> out;
    for (const QByteArray &bytes : pages) {
        const PlainJson page = json::parsePlain(bytes);
        for (const PlainJson &doc : page["documents"]) {
            const QString name = qs(doc["name"].get<std::string>());
            // The name without its first five fields: after projects, demo, databases, (default)
            // and documents, what is left is the document path that restPages prefixed.
            out.append(CloudDocument{name.section(u'/', 5), fromRestFields(&doc["fields"])});
        }
    }
    return out;
}

// Documents the commits from `from` on wrote, the account document apart.
qsizetype documentsWritten(const test::FakeCloudStore &store, qsizetype from, const QString &accountPath)
{
    // Counts every write in commits[from] onward, except writes to the account document.
    qsizetype documents = 0;
    for (qsizetype i = from; i < store.commits().size(); ++i) {
        for (const CloudWrite &write : store.commits()[i].writes())
            documents += write.path == accountPath ? 0 : 1;
    }
    return documents;
}

void syncServiceWrites(const ProfileData &large)
{
    MemoryAssetSource assets;
    BibleService bible(&assets);
    QTemporaryDir dir;
    ProfileService profiles(dir.path(), &bible);
    bench::run(profiles.initialize());
    const UserProfile profile = bench::run(profiles.createProfile(QStringLiteral("Anna"))).profile;
    bench::run(profiles.selectProfile(profile.id));
    // The profile holds the large data before sync starts. The first restore then has the whole
    // profile to write, and that is counted as `full`.
    bench::run(profiles.applyMergedData(large));

    auto auth = std::make_unique<test::FakeAuthClient>();
    auto store = std::make_unique<test::FakeCloudStore>();
    // The reference is taken before ownership of the store moves into CloudApp, so its commits can
    // still be read afterwards.
    test::FakeCloudStore &cloudStore = *store;
    const CloudUser anna = auth->addAccount(QStringLiteral("anna@example.org"), QStringLiteral("secret1"));
    auth->setCurrentUser(anna);
    CloudApp cloud(QStringLiteral("demo"), std::move(auth), std::move(store));
    FirestoreSyncService sync(&profiles, &cloud);
    bench::run(sync.initialize());
    bench::run(sync.restoreForActiveProfile());
    const QString account = QStringLiteral("users/") + anna.uid;
    const qsizetype full = documentsWritten(cloudStore, 0, account);

    qsizetype from = cloudStore.commits().size();
    bench::run(profiles.addUnderline({QStringLiteral("jhn"), 3, QStringLiteral("16")}, HighlightColor::pink));
    bench::run(sync.syncToCloud());
    const qsizetype highlight = documentsWritten(cloudStore, from, account);
    // `full + 1` adds the account document, which `full` leaves out, so the "before" figure counts
    // everything a whole push wrote.
    std::printf("one highlight on the large profile: documents written %lld plus the account document "
                "(before: every push sent the whole profile, %lld documents)\n",
                static_cast<long long>(highlight), static_cast<long long>(full + 1));

    from = cloudStore.commits().size();
    QElapsedTimer timer;
    timer.start();
    // true marks the periodic restore. Any commit it makes after `from` is counted below.
    bench::run(sync.restoreForActiveProfile(true));
    const double restoreMs = timer.nsecsElapsed() / 1e6;
    std::printf("a periodic restore that brings nothing new: documents written %lld plus the account document "
                "(before: %lld); %.1f ms for the whole restore against the in-memory store\n",
                static_cast<long long>(documentsWritten(cloudStore, from, account)), static_cast<long long>(full + 1),
                restoreMs);
    sync.dispose();
}

// UI-thread time of building a push after one highlight: every step before, the changed
// ones against the baseline now.
void changePushEncoding(const ProfileData &large)
{
    // The baseline acknowledges every step of the unchanged profile. Built against it, the push
    // for `changed` differs only in the new underline.
    PushBaseline baseline;
    baseline.start(QStringLiteral("u1:p1"));
    for (const PushStep &step : buildPushSteps(QStringLiteral("u1"), large))
        baseline.acknowledge(step);
    ProfileData changed = large;
    changed.underlines.append(Underline::create({QStringLiteral("jhn"), 3, QStringLiteral("16")}, HighlightColor::pink));

    std::vector<double> full, delta;
    qsizetype steps = 0;
    for (int i = 0; i < 20; ++i) {
        // The whole push and the baseline push are timed in turn within each round, so both meet
        // the same machine load. `steps` keeps the commit count of the last round.
        full.push_back(millisOf([&] { planPushCommits(buildPushSteps(QStringLiteral("u1"), changed)); }));
        delta.push_back(millisOf([&] { steps = planPushCommits(buildPushSteps(QStringLiteral("u1"), changed, &baseline)).size(); }));
    }
    std::printf("encode the push after one highlight: median %.2f ms into %lld commit (before: the whole profile, "
                "median %.2f ms)\n",
                bench::median(delta), static_cast<long long>(steps), bench::median(full));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const ProfileData data = bench::largeProfile();

    std::vector<double> encode;
    QList<CloudWriteBatch> batches;
    for (int i = 0; i < 20; ++i)
        encode.push_back(millisOf([&] { batches = planPushBatches(buildPushSteps(QStringLiteral("u1"), data)); }));
    std::printf("encode a push of 1000 bookmarks, 1000 highlights, 200 notes (4 x 100 KB photos) into %lld batches: "
                "median %.2f ms (target < 100 ms)\n",
                static_cast<long long>(batches.size()), bench::median(encode));

    const CloudCollections stored = storedDocuments(batches);
    std::vector<double> decode;
    CloudSnapshot snapshot;
    for (int i = 0; i < 20; ++i)
        decode.push_back(millisOf([&] { snapshot = readCloudSnapshot(stored); }));
    std::printf("decode the same data from pulled documents: median %.2f ms (target < 100 ms); %lld notes read\n",
                bench::median(decode), static_cast<long long>(snapshot.notes.size()));

    QList<QList<QByteArray>> pages;
    // Only bookmarks, underlines and notes go into pages, in that order, which is what the indexes
    // 0, 1 and 2 below rely on.
    for (const QList<CloudDocument> *list : {&stored.bookmarks, &stored.underlines, &stored.notes})
        pages << restPages(*list);
    std::vector<double> rest;
    for (int i = 0; i < 20; ++i) {
        rest.push_back(millisOf([&] {
            CloudCollections fromPages;
            fromPages.bookmarks = parsePages(pages[0]);
            fromPages.underlines = parsePages(pages[1]);
            fromPages.notes = parsePages(pages[2]);
            // `snapshot` is overwritten each round. The print reads the last round's bookmark
            // count.
            snapshot = readCloudSnapshot(fromPages);
        }));
    }
    std::printf("decode the same data from the database's REST pages: median %.2f ms; %lld bookmarks read\n",
                bench::median(rest), static_cast<long long>(snapshot.bookmarks.size()));

    // The baseline test needs no services. The sync-service test runs last, and its profile folder
    // and fake cloud end with it.
    changePushEncoding(data);
    syncServiceWrites(data);
    return 0;
}
