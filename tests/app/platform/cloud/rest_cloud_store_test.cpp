/*
 * Drives the REST document store against a server that answers queued replies or a per-request
 * handler, with a fake auth client signed in as u1. Tests check request paths, headers and bodies,
 * how typed values and error answers are read back, and the caps on answer size, page count and
 * total listing size. The CloudHttp is shared through the fixture so a test can change its answer
 * cap before calling the store. A manual clock drives the transport time limit and listing
 * deadlines.
 */
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/rest_cloud_store.h"
#include "tests/app/platform/cloud/cloud_test_support.h"
#include "tests/support/stand_in_server.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/manual_clock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Every database request path begins with this document root of project demo and its (default)
// database.
const QString kRoot = "/v1/projects/demo/databases/(default)/documents";

// One address for auth, token and database, with key and project filled so the options are
// complete.
CloudOptions optionsFor(const QUrl &databaseUrl)
{
    CloudOptions options;
    options.apiKey = "test-key";
    options.projectId = "demo";
    options.authUrl = options.tokenUrl = options.databaseUrl = databaseUrl;
    return options;
}

// Commit bodies are compared as parsed values, not as bytes.
PlainJson plain(const QByteArray &text)
{
    return json::parsePlain(text);
}

struct Store : ::testing::Test {
    StandInServer server;
    FakeAuthClient auth;
    // Shared with the store, so a test can set its answer cap.
    std::shared_ptr<CloudHttp> http = std::make_shared<CloudHttp>();
    std::unique_ptr<RestCloudStore> store;

    void SetUp() override
    {
        CloudUser user;
        user.uid = "u1";
        // Signed in as u1; the tests expect the first Authorization header to be Bearer token-u1-1
        // and the one after a renewal token-u1-2.
        auth.setCurrentUser(user);
        store = std::make_unique<RestCloudStore>(optionsFor(server.url()), http, &auth);
    }

    void TearDown() override { drainEvents(); }
};

} // namespace

TEST_F(Store, GetReadsEveryTypedValueAndAMissingDocumentIsNone)
{
    // Integers come as decimal strings: 4281558681 is 0xFF336699, and the int64 minimum must read
    // back without overflow. The two timestamps differ only past the microsecond, so both read as
    // one value; a geo point reads as unsupported instead of failing the document.
    server.reply(StandInReply::ofJson(R"({
        "name": "projects/demo/databases/(default)/documents/users/u1/notes/n1",
        "fields": {
            "color": {"integerValue": "4281558681"},
            "negative": {"integerValue": "-9223372036854775808"},
            "createdAt": {"timestampValue": "2024-05-01T09:30:00.123456Z"},
            "nanos": {"timestampValue": "2024-05-01T09:30:00.123456789Z"},
            "verse": {"nullValue": null},
            "read": {"booleanValue": true},
            "scale": {"doubleValue": 18.0},
            "title": {"stringValue": "시편 23"},
            "photos": {"arrayValue": {}},
            "ink": {"mapValue": {"fields": {"strokes": {"arrayValue": {"values": [
                {"mapValue": {"fields": {"points": {"arrayValue": {"values": [
                    {"mapValue": {"fields": {"x": {"doubleValue": 1.5}, "y": {"integerValue": "2"}}}}]}}}}}]}}}}},
            "where": {"geoPointValue": {"latitude": 1, "longitude": 2}}
        },
        "createTime": "2024-05-01T09:30:00.5Z", "updateTime": "2024-05-01T09:30:00.5Z"})"));
    // A 404 on the second read: a missing document is no value, not an error.
    server.reply(StandInReply::ofJson(R"({"error": {"code": 404, "message": "Document not found", "status": "NOT_FOUND"}})", 404));

    // The second id holds ':', which the request path must encode.
    const std::optional<CloudDocument> note = runTask(store->getDocument("users/u1/notes/n1"));
    const std::optional<CloudDocument> mark = runTask(store->getDocument("users/u1/readingMarks/gen:1"));

    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->path, "users/u1/notes/n1");
    EXPECT_EQ(note->id(), "n1");
    const CloudValue::Map &f = note->fields;
    EXPECT_EQ(f["color"].asInteger(), 0xFF336699LL);
    EXPECT_EQ(f["negative"].asInteger(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(f["createdAt"].asTimestamp().microsSinceEpoch(),
              Timestamp::parse("2024-05-01T09:30:00.123456Z").microsSinceEpoch());
    EXPECT_EQ(f["nanos"].asTimestamp(), f["createdAt"].asTimestamp()); // nanoseconds cut to microseconds
    EXPECT_TRUE(f["verse"].isNull());
    EXPECT_TRUE(f["read"].asBool());
    EXPECT_EQ(f["scale"].asDouble(), 18.0);
    EXPECT_EQ(f["title"].asString(), "시편 23");
    EXPECT_TRUE(f["photos"].asArray().isEmpty());
    const CloudValue &point = f["ink"].asMap()["strokes"].asArray()[0].asMap()["points"].asArray()[0];
    EXPECT_EQ(point.asMap()["x"].asDouble(), 1.5);
    EXPECT_EQ(point.asMap()["y"].asInteger(), 2);
    EXPECT_EQ(f["where"].kind(), CloudValue::Kind::unsupported);
    // Typed getters throw on the wrong kind instead of converting.
    EXPECT_THROW(f["title"].asInteger(), CloudValueTypeError);
    EXPECT_FALSE(mark.has_value());

    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, kRoot + "/users/u1/notes/n1");
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer token-u1-1");
    // ':' in an id is encoded, so the path is never read as a custom method.
    EXPECT_EQ(server.requests()[1].path, kRoot + "/users/u1/readingMarks/gen%3A1");
}

TEST_F(Store, ListReadsEveryPage)
{
    // The next token holds '+', '/' and '=', which must survive query encoding; the test reads it
    // back decoded.
    server.reply(StandInReply::ofJson(R"({"documents": [
        {"name": "projects/demo/databases/(default)/documents/users/u1/bookmarks/b", "fields": {"n": {"integerValue": "1"}}},
        {"name": "projects/demo/databases/(default)/documents/users/u1/bookmarks/a"}],
        "nextPageToken": "p+2/="})"));
    server.reply(StandInReply::ofJson(R"({"documents": [
        {"name": "projects/demo/databases/(default)/documents/users/u1/bookmarks/c", "fields": {}}]})"));
    // An empty object is an empty collection: no documents and no next token.
    server.reply(StandInReply::ofJson("{}"));

    const QList<CloudDocument> bookmarks = runTask(store->listDocuments("users/u1/bookmarks", Deadline::never()));
    const QList<CloudDocument> none = runTask(store->listDocuments("users/u1/memos", Deadline::never()));

    QStringList ids;
    for (const CloudDocument &doc : bookmarks)
        ids.append(doc.id());
    // Documents keep the server's order across pages, not sorted by id.
    EXPECT_EQ(ids, (QStringList{"b", "a", "c"}));
    EXPECT_EQ(bookmarks[0].fields["n"].asInteger(), 1);
    EXPECT_TRUE(bookmarks[1].fields.isEmpty());
    EXPECT_TRUE(none.isEmpty());

    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].path, kRoot + "/users/u1/bookmarks");
    // The store asks for 300 documents a page and sends no pageToken with the first request.
    EXPECT_EQ(server.requests()[0].query.queryItemValue("pageSize"), "300");
    EXPECT_FALSE(server.requests()[0].query.hasQueryItem("pageToken"));
    EXPECT_EQ(server.requests()[1].query.queryItemValue("pageToken", QUrl::FullyDecoded), "p+2/=");
}

TEST_F(Store, CommitSendsEachKindOfWrite)
{
    const Timestamp created = Timestamp::parse("2024-05-01T09:30:00.123456Z");
    CloudWriteBatch batch;
    // mergeSet sends a mask of every leaf field path, sorted, with a nested name that needs
    // quoting in backticks, as ink.`page width`; an empty map such as spans is a leaf of its own.
    // A server timestamp goes to updateTransforms and stays out of fields and mask.
    batch.mergeSet("users/u1/notes/n1",
                   {{"title", "A"},
                    {"color", qint64(0xFF336699)},
                    {"createdAt", created},
                    {"ink", CloudValue::Map{{"strokes", CloudValue::Array{}}, {"page width", 2.5}}},
                    {"spans", CloudValue::Map{}},
                    {"syncedAt", CloudValue::serverTimestamp()}});
    // set replaces the whole document: no mask, and a null value is sent as nullValue.
    batch.set("users/u1", {{"email", nullptr}, {"createdAt", CloudValue::serverTimestamp()}});
    // update masks its fields and requires the document to exist; arrayUnion becomes
    // appendMissingElements with typed values.
    batch.update("users/u1", {{"displayName", "Ann"}, {"linkedLocalProfiles", CloudValue::arrayUnion({"p1", 7})}});
    // In the commit body this id keeps its ':' unencoded, unlike in a request path.
    batch.remove("users/u1/readingMarks/gen:1");
    // All four writes go in a single commit request.
    server.reply(StandInReply::ofJson(R"({"writeResults": [{}, {}, {}, {}], "commitTime": "2024-05-01T09:30:01Z"})"));

    runTask(store->commit(batch));

    ASSERT_EQ(server.requests().size(), 1);
    const StandInRequest &request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kRoot + ":commit");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Bearer token-u1-1");
    const QByteArray name = "projects/demo/databases/(default)/documents/";
    EXPECT_EQ(plain(request.body), plain(R"({"writes": [
        {"update": {"name": ")" + name + R"(users/u1/notes/n1", "fields": {
            "color": {"integerValue": "4281558681"},
            "createdAt": {"timestampValue": "2024-05-01T09:30:00.123456Z"},
            "ink": {"mapValue": {"fields": {"page width": {"doubleValue": 2.5}, "strokes": {"arrayValue": {}}}}},
            "spans": {"mapValue": {}},
            "title": {"stringValue": "A"}}},
         "updateMask": {"fieldPaths": ["color", "createdAt", "ink.`page width`", "ink.strokes", "spans", "title"]},
         "updateTransforms": [{"fieldPath": "syncedAt", "setToServerValue": "REQUEST_TIME"}]},
        {"update": {"name": ")" + name + R"(users/u1", "fields": {"email": {"nullValue": null}}},
         "updateTransforms": [{"fieldPath": "createdAt", "setToServerValue": "REQUEST_TIME"}]},
        {"update": {"name": ")" + name + R"(users/u1", "fields": {"displayName": {"stringValue": "Ann"}}},
         "updateMask": {"fieldPaths": ["displayName"]},
         "currentDocument": {"exists": true},
         "updateTransforms": [{"fieldPath": "linkedLocalProfiles",
                               "appendMissingElements": {"values": [{"stringValue": "p1"}, {"integerValue": "7"}]}}]},
        {"delete": ")" + name + R"(users/u1/readingMarks/gen:1"}]})"));
}

TEST_F(Store, ServerErrorsBecomeCodes)
{
    struct Row {
        const char *name;
        int status;
        QByteArray body;
        QString code;
        QString message;
    };
    // The code follows the HTTP status; the message comes from the body's error.message, also when
    // the error object is wrapped in an array of one, and is "HTTP status N" when the body gives
    // none. 503 is unavailable even with an HTML body, and 418 is unknown.
    const Row rows[] = {
        {"PermissionDenied", 403, R"({"error": {"code": 403, "message": "Missing or insufficient permissions.", "status": "PERMISSION_DENIED"}})",
         "permission-denied", "Missing or insufficient permissions."},
        {"UpdateOfAMissingDocument", 404, R"({"error": {"code": 404, "message": "No document to update", "status": "NOT_FOUND"}})",
         "not-found", "No document to update"},
        {"ErrorInAnArrayOfOne", 409, R"([{"error": {"code": 409, "message": "Too much contention", "status": "ABORTED"}}])",
         "aborted", "Too much contention"},
        {"HtmlFromAFrontEnd", 503, "<html>Service Unavailable</html>", "unavailable", "HTTP status 503"},
        {"UnknownStatusWithoutBody", 418, "", "unknown", "HTTP status 418"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row is the same commit of one update; only the reply differs.
        server.reply({row.status, row.body, false});
        CloudWriteBatch batch;
        batch.update("users/u1", {{"a", 1}});
        const std::optional<CloudError> error = failureOf(store->commit(batch));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), row.code);
        EXPECT_EQ(error->message(), row.message);
    }
}

TEST_F(Store, MalformedAnswersGiveAClearError)
{
    // In order: broken syntax, a name of the wrong type, a name outside project demo, a
    // non-numeric integer, a mapValue that is an array, an unreadable timestamp and an unknown
    // value kind; each must be code internal.
    const QByteArray answers[] = {
        "{",
        R"({"name": 5})",
        R"({"name": "projects/other/databases/(default)/documents/users/u1"})",
        R"({"name": "projects/demo/databases/(default)/documents/users/u1", "fields": {"n": {"integerValue": "12x"}}})",
        R"({"name": "projects/demo/databases/(default)/documents/users/u1", "fields": {"n": {"mapValue": []}}})",
        R"({"name": "projects/demo/databases/(default)/documents/users/u1", "fields": {"n": {"timestampValue": "soon"}}})",
        R"({"name": "projects/demo/databases/(default)/documents/users/u1", "fields": {"n": {"fancyValue": 1}}})",
    };
    for (const QByteArray &answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        server.reply({200, answer, false});
        const std::optional<CloudError> error = failureOf(store->getDocument("users/u1"));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), "internal");
        EXPECT_TRUE(error->message().startsWith("Malformed answer of the database")) << error->message().toStdString();
    }
    // A listing whose documents is not an array is malformed the same way.
    server.reply(StandInReply::ofJson(R"({"documents": "none"})"));
    EXPECT_EQ(failureOf(store->listDocuments("users/u1/notes", Deadline::never()))->code(), "internal");
}

// A database answer may quote user data: a malformed one is named by its request and its kind
// of fault, and one cut off on the way is a network failure, never read.
TEST_F(Store, BrokenAnswersQuoteNothingOfThemselves)
{
    const QByteArray name = R"("name": "projects/demo/databases/(default)/documents/users/u1")";
    struct Row {
        const char *name;
        StandInReply reply;
        QString code;
    };
    // Cut off before its announced length of 500, the answer is unavailable, a network failure,
    // and none of it is read; the others arrive whole but malformed and are internal. Each message
    // names the document read and none quotes the answer.
    const Row rows[] = {
        {"CutOffBeforeTheAnnouncedLength", StandInReply::cutOff("{" + name + R"(, "fields": {"t": {"stringValue": "LEAKED)", 500),
         "unavailable"},
        {"SyntaxError", {200, R"({"name": "LEAKED)", false}, "internal"},
        {"NameOutsideTheProject", {200, R"({"name": "projects/other/databases/(default)/documents/LEAKED"})", false}, "internal"},
        {"UnknownValueKind", {200, "{" + name + R"(, "fields": {"n": {"LEAKEDValue": 1}}})", false}, "internal"},
        {"MalformedInteger", {200, "{" + name + R"(, "fields": {"n": {"integerValue": "LEAKED"}}})", false}, "internal"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.reply(row.reply);
        const std::optional<CloudError> error = failureOf(store->getDocument("users/u1"));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), row.code);
        EXPECT_TRUE(error->message().contains("document read")) << error->message().toStdString();
        EXPECT_FALSE(error->message().contains("LEAKED")) << error->message().toStdString();
    }
}

// An answer larger than the cap is cut off while it streams in, whether it announces its
// length or not, so the rest is never sent. What goes out before the client hangs up is what
// the sockets' buffers take on loopback while the cut-off waits its turn: tens of MiB, up to
// 150 MiB seen under the sanitizers on a busy machine, so the answer offered is far longer.
TEST_F(Store, AnAnswerPastTheCapIsCutOffAsItArrives)
{
    constexpr qint64 kMiB = 1024 * 1024;
    // A 1 MiB cap on the shared transport, while the answer offered is 1024 MiB, once with a
    // length and once without.
    http->setMaxAnswerBytes(kMiB);
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "announced" : "not announced");
        const qint64 before = server.streamedBytes();
        server.reply(StandInReply::stream(1024 * kMiB, announced));
        const std::optional<CloudError> error = failureOf(store->listDocuments("users/u1/notes", Deadline::never()));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), "resource-exhausted");
        // The message names the kind of request and the cap in MiB.
        EXPECT_EQ(error->message(), "The answer to the collection read request was larger than 1 MiB");
        drainEvents(20);
        // Less than half of the offered answer may leave the server; the comment above explains
        // why the count is not near 1 MiB.
        EXPECT_LT(server.streamedBytes() - before, 512 * kMiB) << "the rest was never sent";
    }
}

// A listing ends with an error when the database hands out a page token it gave before, or
// more pages than a collection of this app can fill.
TEST_F(Store, AListingThatGoesRoundOrNeverEndsStops)
{
    struct Row {
        const char *name;
        std::function<QString(int page)> token; // of the page asked for n-th
        int expectedRequests;
        QString code;
    };
    // RepeatsAPageToken: pages answer a, b, a, and the third repeats a token already given, so the
    // listing stops after 3 requests as internal. EndlessNewTokens: each page gives a fresh token
    // p1, p2 and on; at most 5 pages, so it stops after 5 requests as resource-exhausted.
    const Row rows[] = {
        {"RepeatsAPageToken", [](int page) { return page == 2 ? QString("b") : QString("a"); }, 3, "internal"},
        {"EndlessNewTokens", [](int page) { return QString("p%1").arg(page); }, 5, "resource-exhausted"},
    };
    // Five pages at most, so the endless case stops well before the handler's own stop at 20.
    store->setMaxPages(5);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype before = server.requests().size();
        int page = 0;
        // Ends after 20 pages, so a client that does not stop still finishes.
        server.setHandler([&](const StandInRequest &) {
            ++page;
            if (page > 20)
                return StandInReply::ofJson("{}");
            return StandInReply{200, QString(R"({"nextPageToken": "%1"})").arg(row.token(page)).toUtf8(), false};
        });
        const std::optional<CloudError> error = failureOf(store->listDocuments("users/u1/notes", Deadline::never()));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), row.code);
        EXPECT_TRUE(error->message().startsWith("Reading users/u1/notes stopped")) << error->message().toStdString();
        EXPECT_EQ(server.requests().size() - before, row.expectedRequests);
    }
    // Removes the handler so later replies come from the queue.
    server.setHandler({});
}

// Each answer is capped, and so is the listing as a whole: pages that together pass the cap end
// it with an error after the page that passed it, where a listing of exactly the cap is read.
TEST_F(Store, AListingPastItsTotalSizeStops)
{
    constexpr qint64 kPage = 4096;
    // Page n of `bytes`: one document padded to the size, and a token unless it is the last.
    const auto page = [](int n, qint64 bytes, bool last) {
        const QByteArray head =
            QString(R"({"documents": [{"name": "projects/demo/databases/(default)/documents/users/u1/notes/n%1", )"
                    R"("fields": {"t": {"stringValue": ")")
                .arg(n)
                .toUtf8();
        const QByteArray tail = last ? QByteArray(R"("}}}]})") : QString(R"("}}}], "nextPageToken": "p%1"})").arg(n + 1).toUtf8();
        return StandInReply{200, head + QByteArray(bytes - head.size() - tail.size(), 'x') + tail, false};
    };
    // A cap of 3 × 4096 = 12288 bytes, which is 0.01171875 MiB, shown as 0.01172.
    store->setMaxListingBytes(3 * kPage);
    for (const bool past : {false, true}) {
        SCOPED_TRACE(past ? "past the cap" : "exactly the cap");
        const qsizetype before = server.requests().size();
        for (int n = 1; n <= 3; ++n)
            server.reply(page(n, kPage + (past && n == 3 ? 1 : 0), n == 3 && !past));
        const std::optional<CloudError> error = failureOf(store->listDocuments("users/u1/notes", Deadline::never()));
        EXPECT_EQ(server.requests().size() - before, 3);
        if (!past) {
            EXPECT_FALSE(error.has_value()) << error->message().toStdString();
            continue;
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), "resource-exhausted");
        EXPECT_EQ(error->message(), "Reading users/u1/notes stopped: its pages passed 0.01172 MiB");
    }
}

TEST_F(Store, ExpiredTokenIsRenewedOnceAndSentAgain)
{
    const char *unauthenticated = R"({"error": {"code": 401, "message": "Request had invalid authentication credentials.", "status": "UNAUTHENTICATED"}})";
    // The first answer is 401: the store renews the token once and sends the same read again with
    // token-u1-2.
    server.reply(StandInReply::ofJson(unauthenticated, 401));
    server.reply(StandInReply::ofJson(R"({"name": "projects/demo/databases/(default)/documents/users/u1"})"));
    EXPECT_TRUE(runTask(store->getDocument("users/u1")).has_value());
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer token-u1-1");
    EXPECT_EQ(server.requests()[1].header("Authorization"), "Bearer token-u1-2");

    // A second refusal is the answer: no loop of renewals.
    server.reply(StandInReply::ofJson(unauthenticated, 401));
    // Two 401s in a row: the retry's refusal is the result, unauthenticated, four requests in all.
    server.reply(StandInReply::ofJson(unauthenticated, 401));
    EXPECT_EQ(failureOf(store->getDocument("users/u1"))->code(), "unauthenticated");
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(Store, SilentServerHitsTheTimeLimitAndTheDeadline)
{
    ManualClock clock;
    server.reply(StandInReply::never());
    Outcome read;
    track(store->getDocument("users/u1"), &read);
    ASSERT_TRUE(server.waitForRequests(1));
    // One second short of the time limit the read still waits; the last second ends it as
    // deadline-exceeded.
    clock.advance(CloudHttp::kDefaultTimeLimit - std::chrono::seconds(1));
    EXPECT_FALSE(read.done);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return read.done; }));
    EXPECT_EQ(read.error->code(), "deadline-exceeded");

    // A collection read ends at its deadline, within a page that never comes.
    server.reply(StandInReply::ofJson(R"({"nextPageToken": "2"})"));
    // The first page answers with a token, the second never comes; waitForRequests(3) counts the
    // earlier read as well as the two listing requests.
    server.reply(StandInReply::never());
    Outcome list;
    // The 10-second deadline covers the whole listing, so it ends the wait for the second page.
    track(store->listDocuments("users/u1/notes", Deadline::after(std::chrono::seconds(10))), &list);
    ASSERT_TRUE(server.waitForRequests(3));
    clock.advance(std::chrono::seconds(10));
    ASSERT_TRUE(waitUntil([&] { return list.done; }));
    EXPECT_EQ(list.error->code(), "deadline-exceeded");
}

TEST(StoreTransport, UnreachableRefusedAndInvalidRequestsSendNothing)
{
    FakeAuthClient auth;
    auto http = std::make_shared<CloudHttp>();
    QUrl closed;
    {
        StandInServer gone;
        closed = gone.url();
    }
    RestCloudStore offline(optionsFor(closed), http, &auth);
    // No listener at the address of a server already gone: unavailable.
    EXPECT_EQ(failureOf(offline.getDocument("users/u1"))->code(), "unavailable");

    // Plain HTTP to a host off this machine is refused before sending, as failed-precondition.
    RestCloudStore plainHttp(optionsFor(QUrl("http://example.org")), http, &auth);
    EXPECT_EQ(failureOf(plainHttp.getDocument("users/u1"))->code(), "failed-precondition");

    StandInServer server;
    RestCloudStore store(optionsFor(server.url()), http, &auth);
    // Refused document paths: a ".." segment, an empty segment, a collection path of three
    // segments, and the empty path.
    for (const char *path : {"users/../admins/x", "users//x", "users/u1/notes", ""})
        EXPECT_EQ(failureOf(store.getDocument(path))->code(), "invalid-argument") << path;
    // A document path given to a listing is refused as well.
    EXPECT_EQ(failureOf(store.listDocuments("users/u1", Deadline::never()))->code(), "invalid-argument");
    CloudWriteBatch batch;
    // A server timestamp nested in an array is refused as invalid-argument.
    batch.mergeSet("users/u1", {{"list", CloudValue::Array{CloudValue::serverTimestamp()}}});
    EXPECT_EQ(failureOf(store.commit(batch))->code(), "invalid-argument");
    drainEvents(20);
    // None of these reached the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(CloudAddresses, OnlyHttpsLeavesTheMachine)
{
    EXPECT_TRUE(isAllowedCloudUrl(QUrl("https://db.example.org")));
    EXPECT_TRUE(isAllowedCloudUrl(QUrl("http://127.0.0.1:8080")));
    EXPECT_TRUE(isAllowedCloudUrl(QUrl("http://localhost:8080")));
    EXPECT_TRUE(isAllowedCloudUrl(QUrl("http://[::1]:8080")));
    EXPECT_FALSE(isAllowedCloudUrl(QUrl("http://db.example.org")));
    EXPECT_FALSE(isAllowedCloudUrl(QUrl("http://127.0.0.1.example.org")));
    EXPECT_FALSE(isAllowedCloudUrl(QUrl("ftp://127.0.0.1")));

    // problem() lists each missing setting, is empty for complete HTTPS options, and names an
    // address that is not HTTPS.
    EXPECT_EQ(CloudOptions().problem(),
              "missing: API key, project id, authentication address, token address, database address");
    CloudOptions options = optionsFor(QUrl("https://db.example.org"));
    EXPECT_EQ(options.problem(), "");
    options.tokenUrl = QUrl("http://token.example.org");
    EXPECT_EQ(options.problem(), "not an HTTPS address: http://token.example.org");
}
