// Reading a profile's data straight from its stored text in the preferences file: the text is
// the inside of a JSON string there (escaped), and is read a slice at a time through one small
// buffer, so the 13 MB of a year of use never lie whole in fresh memory. Each record is turned
// back into plain JSON on its own and read by the usual record readers; the notes' ink and
// photos are only stepped over, their stored text left for when they are first used.

#include "app/models/profile_data.h"

#include "app/core/fast_json.h"
#include "app/core/json.h"
#include "app/models/record_json.h"

#include <simdjson.h>

#include <array>
#include <cstring>

namespace ostrel {

namespace {

// The text is not one the slice reader takes: the caller reads it whole.
struct NotForSlices {};

// Which bytes end a quick run: the escape byte and the brackets (the rest of JSON between
// brackets is stepped over byte by byte without a look).
constexpr std::array<bool, 256> kStops = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'\\', '{', '}', '[', ']'})
        t[c] = true;
    return t;
}();

class EscapedCursor {
public:
    explicit EscapedCursor(const EscapedSpan &span)
        : m_file(*span.file), m_end(span.offset + span.length), m_bufferStart(span.offset)
    {
        m_buffer.resize(kSlice);
    }

    qint64 offset() const { return m_bufferStart + m_pos; }
    bool atEnd() { return !available(1); }

    // The byte at the cursor (-1 at the end).
    int peekByte()
    {
        if (!available(1))
            return -1;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }

    // Steps over JSON white space, written plainly or escaped (\n, \t, \r).
    void skipSpace()
    {
        for (;;) {
            const int c = peekByte();
            if (c == ' ') {
                ++m_pos;
            } else if (c == '\\' && available(2) &&
                       (m_buffer[m_pos + 1] == 'n' || m_buffer[m_pos + 1] == 't' || m_buffer[m_pos + 1] == 'r')) {
                m_pos += 2;
            } else {
                return;
            }
        }
    }

    void expect(char c)
    {
        skipSpace();
        if (peekByte() != static_cast<unsigned char>(c))
            throw NotForSlices{};
        ++m_pos;
    }

    // Whether the next structural byte is `c`; takes it when it is.
    bool take(char c)
    {
        skipSpace();
        if (peekByte() != static_cast<unsigned char>(c))
            return false;
        ++m_pos;
        return true;
    }

    // A key: a string without inner escapes, as its plain text.
    QByteArray key()
    {
        skipSpace();
        if (!available(2) || m_buffer[m_pos] != '\\' || m_buffer[m_pos + 1] != '"')
            throw NotForSlices{};
        m_pos += 2;
        QByteArray out;
        for (;;) {
            if (!available(1))
                throw NotForSlices{};
            const char c = m_buffer[m_pos];
            if (c == '\\') {
                if (!available(2) || m_buffer[m_pos + 1] != '"')
                    throw NotForSlices{}; // an escape inside a key: left to the careful reader
                m_pos += 2;
                return out;
            }
            out.append(c);
            ++m_pos;
        }
    }

    // Steps over one value. With `keep` its escaped bytes stay in the buffer, from `start`
    // (the offset where it begins) to the cursor, for `keptBytes`.
    void skipValue(bool keep, qint64 *start = nullptr)
    {
        skipSpace();
        if (start)
            *start = offset();
        m_keepFrom = keep ? offset() : -1;
        int depth = 0;
        bool inString = false;
        for (;;) {
            if (!available(1))
                throw NotForSlices{};
            if (inString) {
                // Inside an inner string only the escape byte matters.
                const char *p = m_buffer.constData() + m_pos;
                const char *end = m_buffer.constData() + m_len;
                const void *hit = std::memchr(p, '\\', size_t(end - p));
                if (!hit) {
                    m_pos = m_len;
                    continue;
                }
                m_pos = static_cast<const char *>(hit) - m_buffer.constData();
                if (!available(3))
                    throw NotForSlices{};
                const char e = m_buffer[m_pos + 1];
                if (e == '"') { // the inner string ends
                    m_pos += 2;
                    inString = false;
                    if (depth == 0)
                        break;
                } else {
                    // An inner escape (the escaped character follows, itself escaped when it is a
                    // quote or a backslash), or an escaped character of the inner text.
                    const qsizetype step = e == '\\' ? (m_buffer[m_pos + 2] == '\\' ? 4 : 3) : e == 'u' ? 6 : 2;
                    if (!available(step))
                        throw NotForSlices{};
                    m_pos += step;
                }
                continue;
            }
            const char *p = m_buffer.constData() + m_pos;
            const char *end = m_buffer.constData() + m_len;
            while (p < end && !kStops[static_cast<unsigned char>(*p)]) {
                if (depth == 0 && (*p == ',' || *p == ' '))
                    break;
                ++p;
            }
            m_pos = p - m_buffer.constData();
            if (p == end) {
                if (depth == 0 && !available(1))
                    break; // a word or number that ends the text
                continue;
            }
            const char c = *p;
            if (depth == 0 && (c == ',' || c == ' ' || c == '}' || c == ']'))
                break;
            if (c == '{' || c == '[') {
                ++depth;
                ++m_pos;
            } else if (c == '}' || c == ']') {
                ++m_pos;
                if (--depth == 0)
                    break;
            } else { // c == '\\'
                if (!available(2))
                    throw NotForSlices{};
                const char e = m_buffer[m_pos + 1];
                if (e == '"') {
                    m_pos += 2;
                    inString = true;
                } else if (e == 'n' || e == 't' || e == 'r') {
                    if (depth == 0)
                        break;
                    m_pos += 2;
                } else {
                    throw NotForSlices{};
                }
            }
        }
        if (keep)
            m_keptEnd = offset();
    }

    // The bytes of the value last stepped over with `keep`, still escaped.
    QByteArrayView keptBytes() const
    {
        return QByteArrayView(m_buffer.constData() + (m_keepFrom - m_bufferStart), m_keptEnd - m_keepFrom);
    }
    void release() { m_keepFrom = -1; }

private:
    static constexpr qsizetype kSlice = 64 * 1024; // below malloc's mmap threshold: the memory is used again

    // Whether `n` bytes lie at the cursor, reading more of the file when needed.
    bool available(qsizetype n)
    {
        if (m_len - m_pos >= n)
            return true;
        if (m_bufferStart + m_len >= m_end)
            return false;
        // Keep what is still needed: from the cursor, or from the value being kept.
        const qsizetype from = m_keepFrom >= 0 ? qsizetype(m_keepFrom - m_bufferStart) : m_pos;
        if (from > 0) {
            std::memmove(m_buffer.data(), m_buffer.constData() + from, size_t(m_len - from));
            m_len -= from;
            m_pos -= from;
            m_bufferStart += from;
        }
        while (m_len - m_pos < n && m_bufferStart + m_len < m_end) {
            if (m_len == m_buffer.size())
                m_buffer.resize(m_buffer.size() * 2); // one value longer than the buffer
            const qint64 want = std::min<qint64>(m_buffer.size() - m_len, m_end - (m_bufferStart + m_len));
            const qint64 got = m_file.read(m_bufferStart + m_len, m_buffer.data() + m_len, want);
            if (got <= 0)
                throw NotForSlices{};
            m_len += qsizetype(got);
        }
        return m_len - m_pos >= n;
    }

    const ReadOnlyFile &m_file;
    const qint64 m_end;
    QByteArray m_buffer;
    qint64 m_bufferStart;
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
    qint64 m_keepFrom = -1;
    qint64 m_keptEnd = -1;
};

class SliceReader {
public:
    explicit SliceReader(const EscapedSpan &span) : m_span(span), m_in(span) { m_plain.reserve(64 * 1024); }

    ProfileData read()
    {
        ProfileData out;
        QByteArray rest = "{";
        QList<QByteArray> seen;
        m_in.expect('{');
        if (!m_in.take('}')) {
            do {
                const QByteArray key = m_in.key();
                if (seen.contains(key))
                    throw NotForSlices{}; // which one counts is the careful reader's matter
                seen.append(key);
                m_in.expect(':');
                if (key == "bookmarks")
                    out.bookmarks = list<Bookmark>();
                else if (key == "underlines")
                    out.underlines = list<Underline>();
                else if (key == "memos")
                    out.memos = list<VerseMemo>();
                else if (key == "deletedItems")
                    out.deletedItems = list<DeletionRecord>();
                else if (key == "readingMarks")
                    out.readingMarks = list<ReadingMark>();
                else if (key == "notes")
                    out.notes = notes();
                else
                    keepAside(rest, key);
            } while (m_in.take(','));
            m_in.expect('}');
        }
        m_in.skipSpace();
        if (!m_in.atEnd())
            throw NotForSlices{};
        rest.append('}');
        // The small fields, as the whole-text reader reads them.
        m_plain = rest;
        m_plain.reserve(m_plain.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        const FastJson json = m_json.read(m_plain);
        if (const auto position = json::optObject(json, "lastPosition"))
            out.lastPosition = ReadingPosition::fromJson(*position);
        out.fontSize = json::optDouble(json, "fontSize").value_or(ProfileData::defaultFontSize);
        return out;
    }

private:
    // The JSON of the value stepped over last, unescaped into the reused buffer.
    const FastJson &plainKept()
    {
        m_plain.resize(0);
        const QByteArrayView bytes = m_in.keptBytes();
        if (!appendUnescaped(m_plain, bytes.data(), bytes.size()))
            throw NotForSlices{};
        m_in.release();
        m_plain.reserve(m_plain.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        m_current = m_json.read(m_plain);
        return m_current;
    }

    void keepAside(QByteArray &rest, const QByteArray &key)
    {
        m_in.skipValue(true);
        if (rest.size() > 1)
            rest.append(',');
        rest.append('"').append(key).append("\":");
        const QByteArrayView bytes = m_in.keptBytes();
        if (!appendUnescaped(rest, bytes.data(), bytes.size()))
            throw NotForSlices{};
        m_in.release();
    }

    // A list of records, or null; each item read on its own.
    template <class T>
    QList<T> list()
    {
        QList<T> out;
        m_in.skipSpace();
        if (m_in.peekByte() == 'n') {
            m_in.skipValue(true);
            if (m_in.keptBytes() != "null")
                throw NotForSlices{};
            m_in.release();
            return out;
        }
        m_in.expect('[');
        if (m_in.take(']'))
            return out;
        do {
            m_in.skipSpace();
            if (m_in.peekByte() != '{')
                throw NotForSlices{};
            m_in.skipValue(true);
            out.append(T::fromJson(plainKept()));
        } while (m_in.take(','));
        m_in.expect(']');
        return out;
    }

    // The notes, each without its ink and photos, which stay in the file.
    QList<Note> notes()
    {
        QList<Note> out;
        m_in.skipSpace();
        if (m_in.peekByte() == 'n') {
            m_in.skipValue(true);
            if (m_in.keptBytes() != "null")
                throw NotForSlices{};
            m_in.release();
            return out;
        }
        m_in.expect('[');
        if (m_in.take(']'))
            return out;
        QByteArray note;
        QList<QByteArray> seen;
        do {
            std::optional<EscapedSpan> ink, photos;
            note = "{";
            seen.clear();
            m_in.expect('{');
            if (!m_in.take('}')) {
                do {
                    const QByteArray key = m_in.key();
                    if (seen.contains(key))
                        throw NotForSlices{};
                    seen.append(key);
                    m_in.expect(':');
                    if (note.size() > 1)
                        note.append(',');
                    note.append('"').append(key).append("\":");
                    if (key == "ink" || key == "photos") {
                        qint64 start = 0;
                        m_in.skipSpace();
                        const bool isNull = m_in.peekByte() == 'n';
                        m_in.skipValue(false, &start);
                        if (!isNull) {
                            (key == "ink" ? ink : photos) = EscapedSpan{m_span.file, start, m_in.offset() - start};
                        }
                        note.append("null");
                        continue;
                    }
                    m_in.skipValue(true);
                    const QByteArrayView bytes = m_in.keptBytes();
                    if (!appendUnescaped(note, bytes.data(), bytes.size()))
                        throw NotForSlices{};
                    m_in.release();
                } while (m_in.take(','));
                m_in.expect('}');
            }
            note.append('}');
            m_plain = note;
            m_plain.reserve(m_plain.size() + qsizetype(simdjson::SIMDJSON_PADDING));
            const FastJson json = m_json.read(m_plain);
            json::requireObject(json, "notes");
            Note made = Note::fromJson(json);
            if (ink) {
                made.ink = NoteInk::stored(*ink, [](const QByteArray &text) -> std::optional<Handwriting> {
                    const Json value = json::parse(text, QStringLiteral("ink"));
                    if (value.is_null())
                        return std::nullopt;
                    if (!value.is_object())
                        throw JsonTypeError("ink", "an object");
                    return Handwriting::fromJson(value);
                });
            }
            if (photos) {
                made.photos = NotePhotos::stored(*photos, [](const QByteArray &text) {
                    const Json value = json::parse(text, QStringLiteral("photos"));
                    if (value.is_null())
                        return QList<NotePhoto>();
                    if (!value.is_array())
                        throw JsonTypeError("photos", "an array");
                    return json::parseList<NotePhoto>(value, "photos",
                                                      [](const Json &item) { return NotePhoto::fromJson(item); });
                });
            }
            out.append(std::move(made));
        } while (m_in.take(','));
        m_in.expect(']');
        return out;
    }

    const EscapedSpan &m_span;
    EscapedCursor m_in;
    FastJsonReader m_json;
    FastJson m_current;
    QByteArray m_plain; // one record's JSON, unescaped; used again for each
};

} // namespace

std::optional<ProfileData> ProfileData::readStored(const EscapedSpan &text)
{
    if (!text.file)
        return std::nullopt;
    try {
        return SliceReader(text).read();
    } catch (const NotForSlices &) {
        return std::nullopt;
    } catch (const StoredDataError &) {
        return std::nullopt; // the careful reader gives the verdict, with its own words
    }
}

} // namespace ostrel
