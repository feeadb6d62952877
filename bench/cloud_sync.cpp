// Cost of the cloud sync's own work on a large profile: encoding a push into batches, and
// decoding the same data from a pull (from the database's REST pages, and from documents
// into the snapshot the merge reads). The network is not part of it.

#include "bench/bench_support.h"

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/platform/cloud/rest_values.h"
#include "app/services/cloud/cloud_snapshot_reader.h"
#include "app/services/cloud/push_batches.h"
#include "app/services/cloud/push_steps.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace ostrel;

namespace {

double millisOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// What the database holds after the push: each written document, the server time filled in.
CloudCollections storedDocuments(const QList<CloudWriteBatch> &batches)
{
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
            out.append(CloudDocument{name.section(u'/', 5), fromRestFields(&doc["fields"])});
        }
    }
    return out;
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
    for (const QList<CloudDocument> *list : {&stored.bookmarks, &stored.underlines, &stored.notes})
        pages << restPages(*list);
    std::vector<double> rest;
    for (int i = 0; i < 20; ++i) {
        rest.push_back(millisOf([&] {
            CloudCollections fromPages;
            fromPages.bookmarks = parsePages(pages[0]);
            fromPages.underlines = parsePages(pages[1]);
            fromPages.notes = parsePages(pages[2]);
            snapshot = readCloudSnapshot(fromPages);
        }));
    }
    std::printf("decode the same data from the database's REST pages: median %.2f ms; %lld bookmarks read\n",
                bench::median(rest), static_cast<long long>(snapshot.bookmarks.size()));
    return 0;
}
