/*
 * Reads and writes documents of the project's database through its REST interface. Every request
 * goes through sendAuthorized, which adds the current user's ID token when someone is signed in
 * and retries once with a forced renewal after a 401. Failed answers become CloudStoreError codes,
 * taken from the server's status text when there is one and from the HTTP status otherwise.
 * Document names are cut to paths relative to the project's documents root. Listings follow page
 * tokens within limits on pages, bytes and repeated tokens, and a commit sends a whole
 * CloudWriteBatch as one writes array.
 */
#include "app/platform/cloud/rest_cloud_store.h"

#include "app/core/json.h"
#include "app/platform/cloud/auth_client.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/rest_values.h"

#include <QSet>
#include <QUrlQuery>

namespace ostrel {

namespace {

const QString kNotFound = QStringLiteral("not-found");

// The client code of a database status: "PERMISSION_DENIED" gives "permission-denied".
QString codeOfStatus(const QString &status)
{
    return status.toLower().replace(u'_', u'-');
}

// Used only when the error body has no status; any status not listed, for example 418, becomes
// unknown.
QString codeOfHttpStatus(int status)
{
    switch (status) {
    case 400: return QStringLiteral("invalid-argument");
    case 401: return QStringLiteral("unauthenticated");
    case 403: return QStringLiteral("permission-denied");
    case 404: return kNotFound;
    case 409: return QStringLiteral("aborted");
    case 412: return QStringLiteral("failed-precondition");
    case 429: return QStringLiteral("resource-exhausted");
    case 499: return QStringLiteral("cancelled");
    case 500: return QStringLiteral("internal");
    case 501: return QStringLiteral("unimplemented");
    case 503: return QStringLiteral("unavailable");
    case 504: return QStringLiteral("deadline-exceeded");
    default: return QStringLiteral("unknown");
    }
}

// A server status takes precedence over the HTTP status. When the body carries no error at all,
// the message is just the status; for example, a 502 gives code unknown with "HTTP status 502".
CloudStoreError errorOfAnswer(const HttpResponse &response)
{
    const std::optional<ServerError> server = serverErrorOf(response.body);
    if (server && !server->status.isEmpty())
        return CloudStoreError(codeOfStatus(server->status), server->message);
    return CloudStoreError(codeOfHttpStatus(response.status),
                           server ? server->message : QStringLiteral("HTTP status %1").arg(response.status));
}

// Timeouts, refusals and oversized answers each get their own code; network faults and any other
// failure become unavailable.
CloudStoreError errorOfTransport(const HttpResponse &response)
{
    switch (response.failure) {
    case HttpResponse::Failure::timedOut:
        return CloudStoreError(QStringLiteral("deadline-exceeded"), response.errorText);
    case HttpResponse::Failure::refused:
        return CloudStoreError(QStringLiteral("failed-precondition"), response.errorText);
    case HttpResponse::Failure::tooLarge:
        return CloudStoreError(QStringLiteral("resource-exhausted"), response.errorText);
    default:
        return CloudStoreError(QStringLiteral("unavailable"), response.errorText);
    }
}

// Names the request and the kind of fault only: a parser's message quotes the body it read.
CloudStoreError malformedAnswer(const char *what, const StoredDataError &e)
{
    const bool syntax = dynamic_cast<const JsonSyntaxError *>(&e) != nullptr;
    return CloudStoreError(QStringLiteral("internal"),
                           QStringLiteral("Malformed answer of the database to %1: %2")
                               .arg(QLatin1String(what), syntax ? QStringLiteral("not JSON")
                                                                : QStringLiteral("fields missing or of the wrong type")));
}

const QByteArray kJson = QByteArrayLiteral("application/json");

} // namespace

RestCloudStore::RestCloudStore(CloudOptions options, std::shared_ptr<CloudHttp> http, AuthClient *auth)
    : m_options(std::move(options))
    , m_http(std::move(http))
    , m_auth(auth)
{
}

RestCloudStore::~RestCloudStore() = default;

// With project p and path a/b this gives projects/p/databases/(default)/documents/a/b. With an
// empty path it is the documents root ending in a slash, which parseDocument removes from names.
QString RestCloudStore::resourceName(const QString &path) const
{
    return QStringLiteral("projects/%1/databases/(default)/documents/%2").arg(m_options.projectId, path);
}

QUrl RestCloudStore::documentsUrl(const QStringList &segments, const QString &suffix) const
{
    return databaseDocumentsUrl(m_options, segments, suffix);
}

// On each pass the headers are cut back to the caller's own set, so a retry replaces the
// Authorization header instead of adding a second one. A token failure becomes unavailable for a
// network fault and unauthenticated otherwise. Transport failures throw. A 401 is retried once,
// only while a user is signed in; every other status, errors included, is returned for the caller
// to map.
QCoro::Task<HttpResponse> RestCloudStore::sendAuthorized(HttpRequest request, Deadline deadline)
{
    const int headerCount = int(request.headers.size());
    for (int attempt = 0;; ++attempt) {
        request.headers.resize(headerCount);
        if (m_auth && m_auth->currentUser()) {
            QString token;
            try {
                token = co_await m_auth->idToken(attempt > 0);
            } catch (const AuthError &e) {
                const bool offline = e.code() == u"network-request-failed";
                throw CloudStoreError(offline ? QStringLiteral("unavailable") : QStringLiteral("unauthenticated"),
                                      e.message());
            }
            request.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()});
        }
        HttpResponse response = co_await m_http->send(request, deadline);
        if (response.failure != HttpResponse::Failure::none)
            throw errorOfTransport(response);
        if (response.status == 401 && attempt == 0 && m_auth && m_auth->currentUser())
            continue;
        co_return response;
    }
}

// The returned path is the name without the documents root; for example,
// projects/p/databases/(default)/documents/users/u1 gives users/u1. A name outside the root is
// rejected as malformed.
CloudDocument RestCloudStore::parseDocument(const PlainJson &doc, const char *what) const
{
    try {
        json::requireObject(doc, "document");
        const QString name = json::reqString(doc, "name");
        const QString root = resourceName(QString());
        if (!name.startsWith(root))
            throw StoredDataError("name", "document name outside the project");
        return CloudDocument{name.mid(root.size()), fromRestFields(json::optObject(doc, "fields"))};
    } catch (const StoredDataError &e) {
        throw malformedAnswer(what, e);
    }
}

QCoro::Task<std::optional<CloudDocument>> RestCloudStore::getDocument(QString path)
{
    HttpRequest request;
    request.endpoint = QStringLiteral("document read");
    request.url = documentsUrl(documentPathSegments(path));
    const HttpResponse response = co_await sendAuthorized(request, Deadline::never());
    // A 404 means a missing document only when its code is not-found; a 404 with another server
    // status is thrown as that error.
    if (response.status == 404) {
        const CloudStoreError error = errorOfAnswer(response);
        if (error.code() == kNotFound)
            co_return std::nullopt;
        throw error;
    }
    if (response.status != 200)
        throw errorOfAnswer(response);
    PlainJson doc;
    try {
        doc = json::parsePlain(response.body);
    } catch (const StoredDataError &e) {
        throw malformedAnswer("a document read", e);
    }
    co_return parseDocument(doc, "a document read");
}

// Reads the collection page by page until no nextPageToken comes back. Before each request the
// deadline and the page count are checked; after it, the running byte total and whether the token
// has been seen before. A collection holding two and a half pages of documents takes three
// requests.
QCoro::Task<QList<CloudDocument>> RestCloudStore::listDocuments(QString collectionPath, Deadline deadline)
{
    const QStringList segments = collectionPathSegments(collectionPath);
    QList<CloudDocument> out;
    QString pageToken;
    QSet<QString> tokensSeen;
    int pages = 0;
    qint64 bytes = 0;
    do {
        if (deadline.hasPassed())
            throw CloudStoreError(QStringLiteral("deadline-exceeded"), QStringLiteral("Reading %1 took too long").arg(collectionPath));
        // A listing that goes round in circles or never ends is a fault of the answer, not a
        // reason to read on until the deadline.
        if (++pages > m_maxPages)
            throw CloudStoreError(QStringLiteral("resource-exhausted"),
                                  QStringLiteral("Reading %1 stopped after %2 pages").arg(collectionPath).arg(m_maxPages));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("pageSize"), QString::number(kPageSize));
        if (!pageToken.isEmpty())
            query.addQueryItem(QStringLiteral("pageToken"), QString::fromLatin1(QUrl::toPercentEncoding(pageToken)));
        HttpRequest request;
        request.endpoint = QStringLiteral("collection read");
        request.url = documentsUrl(segments);
        request.url.setQuery(query);
        const HttpResponse response = co_await sendAuthorized(request, deadline);
        if (response.status != 200)
            throw errorOfAnswer(response);
        bytes += response.body.size();
        // The limit appears in the message in MiB, rounded to four significant digits.
        if (bytes > m_maxListingBytes)
            throw CloudStoreError(QStringLiteral("resource-exhausted"),
                                  QStringLiteral("Reading %1 stopped: its pages passed %2 MiB")
                                      .arg(collectionPath, QString::number(double(m_maxListingBytes) / (1024 * 1024), 'g', 4)));
        try {
            const PlainJson page = json::parsePlain(response.body);
            json::requireObject(page, "page");
            if (const PlainJson *documents = json::optArray(page, "documents")) {
                for (const PlainJson &doc : *documents)
                    out.append(parseDocument(doc, "a collection read"));
            }
            // A missing token and an empty one both end the loop.
            pageToken = json::optString(page, "nextPageToken").value_or(QString());
        } catch (const CloudStoreError &) {
            throw;
        } catch (const StoredDataError &e) {
            throw malformedAnswer("a collection read", e);
        }
        if (!pageToken.isEmpty()) {
            // A token seen before would restart a cycle, so the listing stops instead of reading
            // until the page limit.
            if (tokensSeen.contains(pageToken))
                throw CloudStoreError(QStringLiteral("internal"),
                                      QStringLiteral("Reading %1 stopped: the database repeated a page").arg(collectionPath));
            tokensSeen.insert(pageToken);
        }
    } while (!pageToken.isEmpty());
    co_return out;
}

// An empty batch sends nothing. Each write becomes either a delete by name or an update carrying
// fields and the transforms collected by toRestFields. mergeSet masks every leaf field path, so
// only those fields change. update masks the top-level keys and requires the document to exist.
// Any other kind sends no mask.
QCoro::Task<> RestCloudStore::commit(CloudWriteBatch batch)
{
    if (batch.isEmpty())
        co_return;
    Json writes = Json::array();
    for (const CloudWrite &write : batch.writes()) {
        documentPathSegments(write.path);
        Json out = Json::object();
        if (write.kind == CloudWrite::Kind::remove) {
            out["delete"] = ss(resourceName(write.path));
            writes.push_back(std::move(out));
            continue;
        }
        QList<RestTransform> transforms;
        out["update"] = Json::object();
        out["update"]["name"] = ss(resourceName(write.path));
        out["update"]["fields"] = toRestFields(write.fields, transforms);
        if (write.kind == CloudWrite::Kind::mergeSet) {
            Json paths = Json::array();
            for (const QStringList &path : leafFieldPaths(write.fields))
                paths.push_back(ss(encodeFieldPath(path)));
            out["updateMask"]["fieldPaths"] = std::move(paths);
        } else if (write.kind == CloudWrite::Kind::update) {
            Json paths = Json::array();
            // Keys holding a write marker are left out of the mask. For fields {a: {b: 1}}, update
            // masks only a, so a's whole map is replaced, while mergeSet would mask the leaf path
            // of a and b.
            for (auto it = write.fields.cbegin(); it != write.fields.cend(); ++it) {
                if (!it->isWriteMarker())
                    paths.push_back(ss(encodeFieldPath({it.key()})));
            }
            out["updateMask"]["fieldPaths"] = std::move(paths);
            out["currentDocument"]["exists"] = true;
        }
        if (!transforms.isEmpty()) {
            Json list = Json::array();
            for (const RestTransform &transform : transforms)
                list.push_back(toRestTransform(transform));
            out["updateTransforms"] = std::move(list);
        }
        writes.push_back(std::move(out));
    }
    Json body = Json::object();
    body["writes"] = std::move(writes);

    HttpRequest request;
    request.endpoint = QStringLiteral("commit");
    request.method = "POST";
    request.url = documentsUrl({}, QStringLiteral(":commit"));
    request.headers = {{QByteArrayLiteral("Content-Type"), kJson}};
    request.body = json::dump(body);
    // The commit is a single request, and any status other than 200 is mapped through
    // errorOfAnswer.
    const HttpResponse response = co_await sendAuthorized(request, Deadline::never());
    if (response.status != 200)
        throw errorOfAnswer(response);
}

} // namespace ostrel
