/*
 * Serves a project's documents from an in-memory map keyed by slash-separated path, answering
 * whatever requests the StandInServer passes to handle(). handle() first checks that the path lies
 * under the project's documents root. It sends a POST to ":commit" on to commit(). For a GET it
 * decodes the path and uses its segment count to choose between reading one document and listing a
 * collection, encoding fields through documentJson(). commit() applies the writes to a copy of the
 * map and swaps the copy in only when every write succeeds. The helpers split dotted field paths
 * and read or set nested map values for update masks and transforms.
 */
#include "tests/support/stand_in_database.h"

#include "app/core/clock.h"
#include "app/platform/cloud/rest_values.h"

#include <stdexcept>

namespace ostrel::test {

namespace {

// Builds the error body the store client parses, with the HTTP status repeated as "code" and the
// text code as "status". For example, errorReply(404, "NOT_FOUND", m) answers 404 with "status":
// "NOT_FOUND"; the trailing false means the reply does not hang.
StandInReply errorReply(int status, const char *code, const QString &message)
{
    Json body = Json::object();
    body["error"] = Json::object();
    body["error"]["code"] = status;
    body["error"]["message"] = ss(message);
    body["error"]["status"] = code;
    return {status, json::dump(body), false};
}

// "a.`b c`.d" as its segments.
QStringList parseFieldPath(const QString &text)
{
    // Splits on dots outside backquotes. Inside backquotes a dot is kept, a backslash takes the
    // next character as it is, and a closing backquote ends quoting. So x.`y.z` gives [x, y.z]. An
    // empty text gives one empty segment, and a trailing dot gives a trailing empty segment.
    QStringList out;
    QString segment;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The escape applies only when a character follows it; a backslash at the very end is
            // added as it is.
            if (c == u'\\' && i + 1 < text.size())
                segment += text[++i];
            else if (c == u'`')
                quoted = false;
            else
                segment += c;
        } else if (c == u'`') {
            quoted = true;
        } else if (c == u'.') {
            out.append(segment);
            segment.clear();
        } else {
            segment += c;
        }
    }
    // The last segment has no dot after it, so it is appended here.
    out.append(segment);
    return out;
}

// Walks the path one map at a time. It returns the value at the last segment, or none when a
// segment is absent or a value on the way is not a map. An empty path never enters the loop and
// gives none.
std::optional<CloudValue> valueAt(const CloudValue::Map &fields, const QStringList &path)
{
    const CloudValue::Map *map = &fields;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const auto found = map->constFind(path[i]);
        if (found == map->cend())
            return std::nullopt;
        if (i + 1 == path.size())
            return *found;
        if (!found->isMap())
            return std::nullopt;
        map = &found->asMap();
    }
    return std::nullopt;
}

// Sets (or with none, removes) the field at the path, making the maps on the way.
void setAt(CloudValue::Map &fields, const QStringList &path, const std::optional<CloudValue> &value)
{
    // A single segment writes or removes directly in this map.
    if (path.size() == 1) {
        if (value)
            fields.insert(path[0], *value);
        else
            fields.remove(path[0]);
        return;
    }
    // Copies the current child, or starts an empty map when the child is missing or not a map; a
    // non-map value is overwritten. It then recurses and stores the copy back, because nested maps
    // are held by value. Setting [a, b] on {a: 5} gives {a: {b: v}}. Removing [a, b] when a is
    // absent still leaves {a: {}}.
    const CloudValue old = fields.value(path[0]);
    CloudValue::Map nested = old.isMap() ? old.asMap() : CloudValue::Map{};
    setAt(nested, path.mid(1), value);
    fields.insert(path[0], CloudValue(nested));
}

} // namespace

StandInDatabase::StandInDatabase(QString projectId) : m_projectId(std::move(projectId))
{
    // Receives every request for which the server has no targeted or queued reply.
    m_server.setHandler([this](const StandInRequest &request) { return handle(request); });
}

// Auth, token and database endpoints all point at the one loopback server. Auth and token paths
// fall outside the documents root, so they get a 404 unless a reply is queued on server().
CloudOptions StandInDatabase::options() const
{
    CloudOptions options;
    options.apiKey = QStringLiteral("key");
    options.projectId = m_projectId;
    options.authUrl = m_server.url();
    options.tokenUrl = m_server.url();
    options.databaseUrl = m_server.url();
    return options;
}

// Returns a copy of the stored fields for a test to inspect, or none when no document has exactly
// that path.
std::optional<CloudValue::Map> StandInDatabase::document(const QString &path) const
{
    const auto found = m_documents.constFind(path);
    if (found == m_documents.cend())
        return std::nullopt;
    return *found;
}

// transforms is only passed to toRestFields and is not read afterwards; the name is the full
// resource name.
Json StandInDatabase::documentJson(const QString &path, const CloudValue::Map &fields) const
{
    QList<RestTransform> transforms;
    Json out = Json::object();
    out["name"] = ss(QStringLiteral("projects/%1/databases/(default)/documents/%2").arg(m_projectId, path));
    out["fields"] = toRestFields(fields, transforms);
    return out;
}

StandInReply StandInDatabase::handle(const StandInRequest &request)
{
    // Paths are compared still percent-encoded, as StandInRequest keeps them, so the root must
    // match byte for byte.
    const QString root = QStringLiteral("/v1/projects/%1/databases/(default)/documents").arg(m_projectId);
    if (!request.path.startsWith(root))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such resource: ") + request.path);
    if (request.method == "POST" && request.path == root + QStringLiteral(":commit"))
        return commit(request);
    // Any other method, including a POST to another path, is refused.
    if (request.method != "GET")
        return errorReply(400, "INVALID_ARGUMENT", QStringLiteral("Not served here"));

    // Drops the root and the slash after it, then decodes each segment. A request for the root
    // itself yields one empty segment, and therefore an empty listing.
    QStringList segments = request.path.mid(root.size() + 1).split(u'/');
    for (QString &segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    const QString path = segments.join(u'/');
    // An even number of segments names a document and an odd number names a collection. For
    // example, users/u1 (2 segments) is read as one document, while users/u1/notes (3 segments) is
    // listed.
    if (segments.size() % 2 == 0) {
        const auto found = m_documents.constFind(path);
        if (found == m_documents.cend())
            return errorReply(404, "NOT_FOUND", QStringLiteral("No document: ") + path);
        return {200, json::dump(documentJson(path, *found)), false};
    }
    Json documents = Json::array();
    const QString prefix = path + u'/';
    for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it) {
        // Lists direct children only. users/u1/notes/n1 matches the prefix users/u1/notes/ with no
        // slash after it, while users/u1/notes/n1/tags/t1 is skipped. The QMap yields them in path
        // order.
        if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains(u'/'))
            documents.push_back(documentJson(it.key(), *it));
    }
    Json page = Json::object();
    // An empty collection omits the "documents" key rather than sending an empty array.
    if (!documents.empty())
        page["documents"] = std::move(documents);
    return {200, json::dump(page), false};
}

StandInReply StandInDatabase::commit(const StandInRequest &request)
{
    // Each write's name is shortened by this prefix's length to give the map key; the name is not
    // otherwise compared with the prefix.
    const QString namePrefix = QStringLiteral("projects/%1/databases/(default)/documents/").arg(m_projectId);
    QMap<QString, CloudValue::Map> documents = m_documents; // all the writes or none
    try {
        const PlainJson body = json::parsePlain(request.body);
        // A throw from parsing or from any json helper lands in the catch below as a 400, leaving
        // m_documents unchanged.
        for (const PlainJson &write : json::reqArray(body, "writes")) {
            // Deleting a path that is absent is not an error.
            if (const auto removed = json::optString(write, "delete")) {
                documents.remove(removed->mid(namePrefix.size()));
                continue;
            }
            const PlainJson &update = json::reqObject(write, "update");
            const QString path = json::reqString(update, "name").mid(namePrefix.size());
            const CloudValue::Map fields = fromRestFields(json::optObject(update, "fields"));
            if (const PlainJson *precondition = json::optObject(write, "currentDocument")) {
                // Only exists == true is checked; false or a missing value lets the write through.
                // Returning here discards the copy with all the writes so far.
                if (json::optBool(*precondition, "exists") == true && !documents.contains(path))
                    return errorReply(404, "NOT_FOUND", QStringLiteral("No document to update: ") + path);
            }
            CloudValue::Map stored;
            // With a mask, the write starts from the stored document and takes only the masked
            // paths from fields; a masked path absent from fields is removed. For stored {a:1,
            // b:2} and fields {a:9}, mask [a] gives {a:9, b:2}, while mask [a, b] gives {a:9}.
            if (const PlainJson *mask = json::optObject(write, "updateMask")) {
                stored = documents.value(path);
                for (const PlainJson &fieldPath : json::reqArray(*mask, "fieldPaths")) {
                    const QStringList segments = parseFieldPath(qs(fieldPath.get<std::string>()));
                    setAt(stored, segments, valueAt(fields, segments));
                }
            } else {
                // Without a mask the write replaces the whole document.
                stored = fields;
            }
            if (const PlainJson *transforms = json::optArray(write, "updateTransforms")) {
                for (const PlainJson &transform : *transforms) {
                    const QStringList segments = parseFieldPath(json::reqString(transform, "fieldPath"));
                    // Any setToServerValue sets the field to the Clock's current UTC time; the
                    // value it names is not read.
                    if (json::optString(transform, "setToServerValue")) {
                        setAt(stored, segments, CloudValue(Clock::instance().nowUtc()));
                        continue;
                    }
                    // Every other transform is taken as appendMissingElements; a transform without
                    // it throws and fails the whole commit.
                    const PlainJson &append = json::reqObject(transform, "appendMissingElements");
                    const std::optional<CloudValue> old = valueAt(stored, segments);
                    // A missing or non-array field starts empty. Each value is added only when not
                    // already present, so [1,2] with values [2,3,3] gives [1,2,3].
                    CloudValue::Array items = old && old->isArray() ? old->asArray() : CloudValue::Array{};
                    for (const PlainJson &value : json::reqArray(append, "values")) {
                        const CloudValue item = fromRestValue(value);
                        if (!items.contains(item))
                            items.append(item);
                    }
                    setAt(stored, segments, CloudValue(items));
                }
            }
            // Replaces any document already at the path, including one written earlier in this
            // same commit.
            documents.insert(path, stored);
        }
    } catch (const std::exception &e) {
        return errorReply(400, "INVALID_ARGUMENT", QString::fromUtf8(e.what()));
    }
    // Reached only when every write succeeded.
    m_documents = documents;
    // The reply is the same whatever was written: no per-write results and a fixed commit time.
    return StandInReply::ofJson(R"({"writeResults": [], "commitTime": "2024-01-01T00:00:00Z"})");
}

} // namespace ostrel::test
