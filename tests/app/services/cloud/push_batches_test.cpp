// Splitting a push into commits: by step count, and by size so that one large photo or
// many of them never make a commit the database refuses.

#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/rest_cloud_store.h"
#include "app/services/cloud/push_batches.h"
#include "app/services/cloud/push_steps.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_server.h"

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::LogCapture;
using ostrel::test::runTask;
using ostrel::test::StandInReply;
using ostrel::test::StandInServer;

namespace {

// Checks how planPushBatches groups push steps into CloudWriteBatch commits. Helpers build small
// one-write steps, two-write deletion steps, and notes that carry large photo text or long ink
// strokes. buildPushSteps turns profile data into steps, and planPushBatches splits those steps
// into batches. One test checks the step limit per commit and that a deletion's two writes stay
// together. Another sends every planned batch through RestCloudStore to a local server and
// compares the size estimate with the real request bodies. The last two check that an oversized
// note is skipped with one log line, and how storedDocumentSize counts bytes.
PushStep smallStep(int i)
{
    return PushStep{{CloudWrite{CloudWrite::Kind::mergeSet, QString("users/u1/bookmarks/b%1").arg(i), {{"n", i}}}},
                    QString("bookmarks/b%1").arg(i)};
}

// A deletion is one step of two writes: the remove, then the mergeSet of its record under
// deletions/notes_<id>. The planner has to keep both in one batch, and the step-count test relies
// on that.
PushStep deletionStep(const QString &id)
{
    return PushStep{{CloudWrite{CloudWrite::Kind::remove, "users/u1/notes/" + id, {}},
                     CloudWrite{CloudWrite::Kind::mergeSet, "users/u1/deletions/notes_" + id, {{"itemId", id}}}},
                    "deletion of notes/" + id};
}

// Write counts per batch, in order, so an expected list like {200, 1} reads as two commits holding
// 200 and 1 writes.
QList<qsizetype> batchSizes(const QList<CloudWriteBatch> &batches)
{
    QList<qsizetype> out;
    for (const CloudWriteBatch &batch : batches)
        out << batch.size();
    return out;
}

// The photo's data text is photoBytes copies of 'A', so each photo adds a known number of bytes to
// the note's document.
Note noteWithPhoto(int i, qsizetype photoBytes)
{
    return Note::create("text", QString("Note %1").arg(i),
                        {.id = QString("n%1").arg(i), .photos = {NotePhoto{"1", 0.1, 0.2, 0.5, 0.4, QString(photoBytes, 'A')}}});
}

// A note whose ink is many small numbers: small when stored, large in a request.
Note noteWithInk(int i, int points)
{
    InkStroke stroke;
    for (int p = 0; p < points; ++p)
        stroke.points.append(InkPoint{0.1234 + p * 1e-5, 0.5678, 0.5});
    Handwriting ink;
    ink.strokes = {stroke};
    return Note::create("", QString("Ink %1").arg(i), {.id = QString("ink%1").arg(i), .ink = ink});
}

} // namespace

TEST(PushBatches, AtMostTwoHundredStepsEachAndADeletionStaysWhole)
{
    // Each case queues smallSteps one-write steps, then deletionsAtEnd deletion steps, and lists
    // the expected write count of each batch.
    struct Case {
        const char *name;
        int smallSteps;
        int deletionsAtEnd;
        QList<qsizetype> expectedWrites;
    };
    // Steps are counted, not writes. With 199 small steps the deletion is the 200th step, and its
    // batch holds 201 writes. With 200 small steps the deletion is step 201 and moves whole into a
    // second batch of 2 writes.
    const Case cases[] = {
        {"Nothing", 0, 0, {}},
        {"ExactlyTwoHundred", 200, 0, {200}},
        {"TwoHundredAndOne", 201, 0, {200, 1}},
        {"DeletionAsTheTwoHundredthStep", 199, 1, {201}},
        {"DeletionAsTheTwoHundredAndFirstStep", 200, 1, {200, 2}},
        {"FourHundredAndOne", 401, 0, {200, 200, 1}},
    };
    for (const Case &c : cases) {
        QList<PushStep> steps;
        for (int i = 0; i < c.smallSteps; ++i)
            steps << smallStep(i);
        for (int i = 0; i < c.deletionsAtEnd; ++i)
            steps << deletionStep(QString("d%1").arg(i));
        const QList<CloudWriteBatch> batches = planPushBatches(steps);
        EXPECT_EQ(batchSizes(batches), c.expectedWrites) << c.name;
        if (c.deletionsAtEnd > 0) {
            const QList<CloudWrite> &last = batches.last().writes();
            // The deletion's remove is the second-to-last write of the last batch only if its
            // record's set follows it in that batch, so this check fails if the two writes were
            // split.
            EXPECT_EQ(last[last.size() - 2].kind, CloudWrite::Kind::remove) << c.name;
        }
    }
}

// Every planned commit, sent through the REST client, stays within what one request may
// carry: the estimate is checked against the real request bodies.
TEST(PushBatches, LargePhotosAndInkSplitByRequestSize)
{
    ProfileData data;
    // Fourteen photos of 900 KiB give about 12.3 MiB of photo text, more than the 10 MiB bound
    // checked below, so the photos alone need at least two commits.
    for (int i = 0; i < 14; ++i)
        data.notes << noteWithPhoto(i, 900 * 1024);
    for (int i = 0; i < 5; ++i)
        data.notes << noteWithInk(i, 20000);
    const QList<PushStep> steps = buildPushSteps("u1", data);
    const QList<CloudWriteBatch> batches = planPushBatches(steps);

    ASSERT_GT(batches.size(), 2);
    qsizetype writes = 0;
    for (const CloudWriteBatch &batch : batches)
        writes += batch.size();
    // Each step here is a single set with no deletions among them, so the total write count must
    // equal the step count; a note dropped by the planner would make it smaller.
    EXPECT_EQ(writes, steps.size()) << "nothing is left out";

    StandInServer server;
    // The handler answers every request with an empty JSON object, and the store below is built
    // without an auth client.
    server.setHandler([](const auto &) { return StandInReply::ofJson("{}"); });
    CloudOptions options;
    options.projectId = "demo";
    options.databaseUrl = server.url();
    RestCloudStore store(options, std::make_shared<CloudHttp>(), nullptr);
    for (const CloudWriteBatch &batch : batches)
        runTask(store.commit(batch));
    // There is one request per batch, in batch order, so requests()[i] below belongs to
    // batches[i].
    ASSERT_EQ(server.requests().size(), batches.size());
    for (const auto &request : server.requests())
        EXPECT_LT(request.body.size(), 10 * 1024 * 1024);
    for (qsizetype i = 0; i < batches.size(); ++i) {
        qint64 estimate = 0;
        for (const CloudWrite &write : batches[i].writes())
            estimate += requestSizeOf(write);
        // The planner's estimate, summed from requestSizeOf over the batch's writes, must be at
        // least the real body size, so a batch planned under the limit stays under it when sent.
        EXPECT_GE(estimate, server.requests()[i].body.size()) << "batch " << i;
    }
}

TEST(PushBatches, ADocumentTooLargeToStoreIsSkippedAndTheRestSyncs)
{
    LogCapture log;
    ProfileData data;
    // Note 2's 1100 KiB photo makes it too large to store, while the notes of 100 KiB and 1000 KiB
    // are written. Only n2 is left out, and one log line names its title and id.
    data.notes = {noteWithPhoto(1, 100 * 1024), noteWithPhoto(2, 1100 * 1024), noteWithPhoto(3, 1000 * 1024)};
    data.bookmarks = {Bookmark::create({"gen", 1, "1"}, std::nullopt, "b1")};

    const QList<CloudWriteBatch> batches = planPushBatches(buildPushSteps("u1", data));

    QStringList paths;
    for (const CloudWriteBatch &batch : batches) {
        // section('/', 2) drops the "users/u1/" prefix, so "users/u1/notes/n1" becomes "notes/n1".
        for (const CloudWrite &write : batch.writes())
            paths << write.path.section('/', 2);
    }
    // The order follows the push: bookmarks first, then notes, then settings/preferences.
    EXPECT_EQ(paths, (QStringList{"bookmarks/b1", "notes/n1", "notes/n3", "settings/preferences"}));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("Sync skipped note \"Note 2\" (n2): ")) << qPrintable(log.lines()[0]);
}

// The first sum comes to 87 bytes. The second check subtracts an empty text, which still counts
// its one byte, leaving just the 2 + 3 + 4 = 9 UTF-8 bytes.
TEST(PushBatches, StoredSizeFollowsTheDatabaseRules)
{
    // Name: "users" 6 + "u1" 3 + "notes" 6 + "n1" 3, plus 16; fields: "t" 2 + "abc" 4, "n" 2 + 8,
    // "m" 2 + ("x" 2 + null 1); plus 32.
    EXPECT_EQ(storedDocumentSize("users/u1/notes/n1", {{"t", "abc"}, {"n", 1.5}, {"m", CloudValue::Map{{"x", nullptr}}}}),
              18 + 16 + 6 + 10 + 5 + 32);
    // Text counts its UTF-8 bytes: two for "é", three for "한", four for an emoji.
    EXPECT_EQ(storedDocumentSize("a/b", {{"t", QString::fromUtf8("é한😀")}}) - storedDocumentSize("a/b", {{"t", ""}}), 9);
}
