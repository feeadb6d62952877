/*
 * Reads the legacy preferences file whole and checks it once, first with simdjson and then, when
 * that fails for a reason other than depth, with the nlohmann event parser, storing the reason in
 * m_damage. replay then walks the root object's members as byte spans, without building a parsed
 * tree, and turns each value into PreferencesOp set calls or, for record-set texts, a series of
 * record ops. LegacyJsonSpans does no checking of its own: it relies on the text having passed
 * whyNotAnObject, so replay and recordsOf are only meaningful when that check came back empty.
 * Values of kinds the store does not hold pass through as their original bytes in KeptJson.
 */
#include "app/platform/preferences_migration.h"

#include "app/core/debug_log.h"
#include "app/core/json.h"

#include <QFile>

#include <simdjson.h>

#include <limits>
#include <string_view>
#include <vector>

namespace ostrel {

namespace {

// Lexes JSON with the library's event interface, keeping nothing but the depth: it refuses text
// nested deeper than every reader takes, without recursing, and says what the root is.
class LegacyDepthCheck : public nlohmann::json_sax<PlainJson> {
public:
    // Set when an opening bracket would go past json::kMaxDepth; the parse stops right there.
    bool tooDeep = false;
    // Decided by the first event alone, so what sits inside the root never changes it.
    bool rootIsObject = false;

    bool null() override { return root(false); }
    bool boolean(bool) override { return root(false); }
    bool number_integer(number_integer_t) override { return root(false); }
    bool number_unsigned(number_unsigned_t) override { return root(false); }
    bool number_float(number_float_t, const string_t &) override { return root(false); }
    bool string(string_t &) override { return root(false); }
    bool binary(binary_t &) override { return root(false); }
    bool start_object(std::size_t) override { return enter(true); }
    // Keys change neither the depth nor the root's kind.
    bool key(string_t &) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(false); }
    bool end_array() override { return leave(); }
    // Keeps the library's message for whyNotAnObject; returning false stops the parse.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &error) override
    {
        m_error = error.what();
        return false;
    }
    const std::string &error() const { return m_error; }

private:
    // Only the first event counts: for "[{}]" start_array comes first, so rootIsObject stays false
    // although an object follows.
    bool root(bool object)
    {
        if (!m_seen)
            rootIsObject = object;
        m_seen = true;
        return true;
    }
    bool enter(bool object)
    {
        root(object);
        // The depth is counted after the increment, so kMaxDepth levels are accepted and the next
        // opening bracket stops the parse; being iterative, deep text cannot exhaust the stack.
        if (++m_depth > json::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool leave()
    {
        --m_depth;
        return true;
    }

    int m_depth = 0;
    bool m_seen = false;
    std::string m_error;
};

QString tooDeepText()
{
    return QStringLiteral("arrays and objects nested deeper than %1 levels").arg(json::kMaxDepth);
}

// Why the text is not a JSON object that every reader takes; empty when it is. `padded`: the fast
// parser's padding is free after the text's end, so it need not copy the text.
QString whyNotAnObject(std::string_view text, bool padded = false)
{
    {
        simdjson::dom::parser parser;
        if (parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, size_t(json::kMaxDepth)) == simdjson::SUCCESS) {
            simdjson::dom::element root;
            // The last argument lets simdjson copy the text into a padded buffer only when the
            // caller's bytes have no padding after them.
            const simdjson::error_code error = parser.parse(text.data(), text.size(), !padded).get(root);
            if (error == simdjson::SUCCESS)
                return root.type() == simdjson::dom::element_type::OBJECT ? QString() : QStringLiteral("not a JSON object");
            // Other errors, and a failed allocation, fall through to the library's own check.
            if (error == simdjson::DEPTH_ERROR)
                return tooDeepText();
        }
    }
    // The fast parser refuses a little that is valid (numbers beyond 64 bits): the library decides.
    LegacyDepthCheck check;
    const bool ok = PlainJson::sax_parse(text.begin(), text.end(), &check);
    // Checked before ok: when enter returns false the parse fails with no parse_error, so the
    // error text is empty and only tooDeep says why.
    if (check.tooDeep)
        return tooDeepText();
    if (!ok)
        return check.error().empty() ? QStringLiteral("not valid JSON") : QString::fromStdString(check.error());
    return check.rootIsObject ? QString() : QStringLiteral("not a JSON object");
}

// Steps over JSON text already known to be valid, handing out the bytes of its values as they
// are. No recursion: brackets are counted.
class LegacyJsonSpans {
public:
    using Span = std::string_view;

    static size_t skipSpace(Span text, size_t at)
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
        return at;
    }

    // `at` is on the opening quote; gives the place after the closing one.
    static size_t endOfString(Span text, size_t at)
    {
        // A backslash skips the byte after it, so in "a\"b" the escaped quote does not end the
        // string.
        for (++at; at < text.size(); ++at) {
            if (text[at] == '\\')
                ++at;
            else if (text[at] == '"')
                return at + 1;
        }
        // Without a closing quote it gives the end of the text; validated text always has one.
        return text.size();
    }

    static size_t endOfValue(Span text, size_t at)
    {
        if (at >= text.size())
            return at;
        const char first = text[at];
        if (first == '"')
            return endOfString(text, at);
        // Both bracket kinds are counted together, which valid text allows, and strings are
        // skipped whole so brackets inside them do not count: in [{},"]"] the depth goes 1, 2, 1,
        // the string is stepped over, and the final ] brings it to 0.
        if (first == '{' || first == '[') {
            int depth = 0;
            while (at < text.size()) {
                const char c = text[at];
                if (c == '"') {
                    at = endOfString(text, at);
                    continue;
                }
                ++at;
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return at;
            }
            return at;
        }
        // Numbers, true, false and null run until a separator or whitespace.
        while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != ']' && text[at] != ' ' &&
               text[at] != '\t' && text[at] != '\n' && text[at] != '\r')
            ++at;
        return at;
    }

    // The members of an object: each key's bytes (with quotes) and value's bytes.
    static std::vector<std::pair<Span, Span>> members(Span object)
    {
        std::vector<std::pair<Span, Span>> out;
        // Starts one byte past the opening brace, so the span must begin exactly on '{'; the loop
        // ends at '}', which gives no members for "{}".
        size_t at = skipSpace(object, 1);
        while (at < object.size() && object[at] == '"') {
            const size_t keyEnd = endOfString(object, at);
            const Span key = object.substr(at, keyEnd - at);
            // Steps over the colon that follows the key and any spaces before it.
            at = skipSpace(object, keyEnd) + 1; // the colon
            at = skipSpace(object, at);
            const size_t valueEnd = endOfValue(object, at);
            out.emplace_back(key, object.substr(at, valueEnd - at));
            at = skipSpace(object, valueEnd);
            if (at < object.size() && object[at] == ',')
                at = skipSpace(object, at + 1);
        }
        return out;
    }

    // The items of an array.
    static std::vector<Span> items(Span array)
    {
        std::vector<Span> out;
        size_t at = skipSpace(array, 1);
        // Stops on ']', so "[]" gives no items.
        while (at < array.size() && array[at] != ']') {
            const size_t end = endOfValue(array, at);
            out.push_back(array.substr(at, end - at));
            at = skipSpace(array, end);
            if (at < array.size() && array[at] == ',')
                at = skipSpace(array, at + 1);
        }
        return out;
    }
};

QByteArray bytesOf(std::string_view span)
{
    return QByteArray(span.data(), qsizetype(span.size()));
}

// A JSON string's text, from its bytes with quotes.
std::string unescaped(std::string_view quoted)
{
    // Re-parses the quoted bytes with nlohmann to resolve escapes: "a\nb" gives a, a newline, b.
    return PlainJson::parse(quoted.begin(), quoted.end()).get<std::string>();
}

void logKept(const QString &key)
{
    debugLog(QStringLiteral("Preferences: kept \"%1\" as it is, a value of a kind the store does not hold").arg(key));
}

// A row: a JSON object's long members kept apart; anything else as it is.
void putRow(RecordChange &change, const QString &part, qint64 position, std::string_view row)
{
    if (row.empty() || row.front() != '{') {
        // Arrays, texts and numbers as rows are stored as one value with their bytes unchanged.
        change.put(part, position, [text = bytesOf(row)] { return text; });
        return;
    }
    // Members that stay inline are rebuilt in file order from their original bytes; a size above 1
    // means a member is already written, so a comma is needed.
    QByteArray inline_ = "{";
    QList<RecordChange::Member> apart;
    for (const auto &[key, value] : LegacyJsonSpans::members(row)) {
        // A 5000-byte value goes apart under its unescaped key; one of exactly 4096 bytes stays
        // inline.
        if (qsizetype(value.size()) > LegacyPreferences::kApartBytes) {
            apart.append({QString::fromStdString(unescaped(key)), [text = bytesOf(value)] { return text; }});
            continue;
        }
        if (inline_.size() > 1)
            inline_ += ',';
        inline_ += bytesOf(key);
        inline_ += ':';
        inline_ += bytesOf(value);
    }
    inline_ += '}';
    change.put(part, position, [text = std::move(inline_)] { return text; }, std::move(apart));
}

// A JSON object's text as a record set: each member a part.
RecordChange recordsOf(std::string_view object)
{
    RecordChange change;
    // Starts with removeAll so the record set replaces whatever the key held before.
    change.removeAll();
    // A repeated member counts once, as its last value, as when the text is read whole.
    QMap<QString, std::string_view> parts;
    // QMap::insert overwrites, so a repeated key keeps its last value; the parts come out ordered
    // by key rather than in file order.
    for (const auto &[key, value] : LegacyJsonSpans::members(object))
        parts.insert(QString::fromStdString(unescaped(key)), value);
    for (auto it = parts.constBegin(); it != parts.constEnd(); ++it) {
        const std::string_view value = *it;
        // An array member becomes one row per item at its index; any other value is one row at
        // kValuePosition.
        if (!value.empty() && value.front() == '[') {
            const std::vector<std::string_view> rows = LegacyJsonSpans::items(value);
            for (size_t i = 0; i < rows.size(); ++i)
                putRow(change, it.key(), qint64(i), rows[i]);
        } else {
            putRow(change, it.key(), RecordChange::kValuePosition, value);
        }
    }
    return change;
}

} // namespace

LegacyPreferences::LegacyPreferences(const QString &path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PreferencesError(QStringLiteral("Could not read the preferences file %1: %2").arg(path, file.errorString()));
    // Room after the end for the fast parser's padding, so that it does not copy the text.
    const qint64 size = file.size();
    // The reserved room after the end is what lets whyNotAnObject skip simdjson's copy; padded is
    // then computed from the real capacity rather than assumed.
    m_bytes.reserve(qsizetype(size) + qsizetype(simdjson::SIMDJSON_PADDING));
    m_bytes.resize(qsizetype(size));
    qint64 got = 0;
    // read may return fewer bytes than asked; a zero or negative result ends the loop and is
    // caught below by got != size.
    while (got < size) {
        const qint64 n = file.read(m_bytes.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (file.error() != QFileDevice::NoError || got != size)
        throw PreferencesError(QStringLiteral("Could not read the preferences file %1: %2").arg(path, file.errorString()));
    const bool padded = m_bytes.capacity() - m_bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    // The only check of the whole file; replay trusts that it came back empty.
    m_damage = whyNotAnObject(std::string_view(m_bytes.constData(), size_t(m_bytes.size())), padded);
}

void LegacyPreferences::replay(const QString &recordSetPrefix,
                               const std::function<void(const PreferencesOp &)> &apply) const
{
    const std::string_view root(m_bytes.constData(), size_t(m_bytes.size()));
    // Leading whitespace is skipped so that members sees the root's '{' at offset 0.
    const size_t start = LegacyJsonSpans::skipSpace(root, 0);
    for (const auto &[keySpan, value] : LegacyJsonSpans::members(root.substr(start))) {
        const QString key = QString::fromStdString(unescaped(keySpan));
        // One op per member, in file order; a key that appears twice gives an op for each
        // appearance.
        const auto set = [&](PreferenceValue v) {
            PreferencesOp op;
            op.kind = PreferencesOp::Kind::set;
            op.key = key;
            op.value = std::move(v);
            apply(op);
        };
        const auto keep = [&] {
            logKept(key);
            set(KeptJson{bytesOf(value)});
        };
        // The first byte of a valid JSON value is enough to tell its kind.
        const char first = value.empty() ? '\0' : value.front();
        if (first == '"') {
            const std::string text = unescaped(value);
            // A text becomes a record set only when its key has the prefix and its unescaped
            // content is itself a JSON object within the depth limit; any other text, even under
            // the prefix, stays a plain text.
            if (key.startsWith(recordSetPrefix) && whyNotAnObject(text).isEmpty()) {
                const RecordChange records = recordsOf(text);
                // Each record op goes out separately, starting with the removeAll that recordsOf
                // puts first.
                for (const RecordChange::Op &record : records.ops()) {
                    PreferencesOp op;
                    op.kind = PreferencesOp::Kind::records;
                    op.key = key;
                    op.record = record;
                    apply(op);
                }
            } else {
                set(QString::fromStdString(text));
            }
        } else if (first == 't' || first == 'f') {
            set(first == 't');
        } else if (first == '-' || (first >= '0' && first <= '9')) {
            const PlainJson number = PlainJson::parse(value.begin(), value.end());
            // Integers above the qint64 maximum parse as unsigned and are kept as JSON so they do
            // not wrap: 9223372036854775808 is kept, while 9223372036854775807 becomes an integer.
            if (number.is_number_unsigned() && number.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
                keep();
            else if (number.is_number_integer())
                set(number.get<qint64>());
            else
                set(number.get<double>());
        } else if (first == '[') {
            const PlainJson list = PlainJson::parse(value.begin(), value.end());
            QStringList texts;
            bool allTexts = true;
            // The first item that is not a text makes the whole list kept as JSON, as with
            // ["a",1].
            for (const PlainJson &item : list) {
                if (!item.is_string()) {
                    allTexts = false;
                    break;
                }
                texts.append(QString::fromStdString(item.get<std::string>()));
            }
            if (allTexts)
                set(std::move(texts));
            else
                keep();
        } else {
            // Only n (null) or { (an object) can reach this branch in valid text.
            keep(); // null or an object
        }
    }
}

} // namespace ostrel
