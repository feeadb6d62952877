#include "app/platform/preferences_file.h"

#include "app/core/debug_log.h"
#include "app/core/json.h"
#include "app/core/stored_data_error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <simdjson.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <map>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace {

// Bytes gathered before they go to the file: large enough for few system calls, small enough
// that a large profile is never held twice.
constexpr qsizetype kChunkBytes = 1 << 20;

// Moves an unreadable file out of the way under a name that is not taken yet.
QString keepAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 1000; ++n) {
        QString target = path + QStringLiteral(".invalid-") + stamp;
        if (n > 0)
            target += QStringLiteral("-%1").arg(n);
        if (QFileInfo::exists(target))
            continue;
        if (QFile::rename(path, target))
            return target;
        break;
    }
    return {};
}

// Appends the inside of a JSON string for a text, as UTF-8, in one pass; a lone surrogate
// becomes U+FFFD.
void appendEscaped(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + text.size() / 8);
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            switch (c) {
            case u'"': out.append("\\\"", 2); break;
            case u'\\': out.append("\\\\", 2); break;
            case u'\b': out.append("\\b", 2); break;
            case u'\f': out.append("\\f", 2); break;
            case u'\n': out.append("\\n", 2); break;
            case u'\r': out.append("\\r", 2); break;
            case u'\t': out.append("\\t", 2); break;
            default:
                if (c < 0x20) {
                    const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                    out.append(escaped, 6);
                } else {
                    out.append(char(c));
                }
            }
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            code = QChar::surrogateToUcs4(c, *p++);
        else if (QChar::isSurrogate(c))
            code = 0xFFFD;
        char bytes[4];
        int n = 0;
        if (code < 0x800) {
            bytes[n++] = char(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            bytes[n++] = char(0xE0 | (code >> 12));
            bytes[n++] = char(0x80 | ((code >> 6) & 0x3F));
        } else {
            bytes[n++] = char(0xF0 | (code >> 18));
            bytes[n++] = char(0x80 | ((code >> 12) & 0x3F));
            bytes[n++] = char(0x80 | ((code >> 6) & 0x3F));
        }
        bytes[n++] = char(0x80 | (code & 0x3F));
        out.append(bytes, n);
    }
}

// The inside of a JSON string for text already in UTF-8: bytes from 0x80 up pass through as
// they are. Each byte is escaped on its own, so pieces can be escaped one after the other.
void appendEscaped(QByteArray &out, QByteArrayView utf8)
{
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + utf8.size() + utf8.size() / 8);
    const char *p = utf8.data();
    const char *end = p + utf8.size();
    const char *run = p; // start of the bytes not yet copied
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(escaped, 6);
        }
        }
    }
    out.append(run, end - run);
}

QString fileSystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all bytes, retrying short writes, until done or the device fails with its reason.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// QSaveFile names its copy after the file, a dot and six random letters (digits allowed here
// too), and renames it into place at once.
bool isTemporaryCopyName(const QString &fileName, const QString &base)
{
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    return fileName.startsWith(base) && suffix.match(QStringView(fileName).sliced(base.size())).hasMatch();
}

// The file's bytes reach the disk. QSaveFile syncs before its rename too, but ignores a
// failure there; this one is reported.
QString syncFile([[maybe_unused]] QSaveFile &file)
{
#if defined(Q_OS_LINUX)
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL)
        return QStringLiteral("could not sync the file: ") + fileSystemError(errno);
#elif defined(Q_OS_UNIX)
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return QStringLiteral("could not sync the file: ") + fileSystemError(errno);
#endif
    return {};
}

// The rename reaches the disk: without this a power cut right after a save can bring back the
// previous file. Systems without folder sync (Windows) commit the rename themselves.
QString syncFolder([[maybe_unused]] const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("could not open the folder to sync it: ") + fileSystemError(errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL)
        return QStringLiteral("could not sync the folder: ") + fileSystemError(error);
#endif
    return {};
}


constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

void logKept(const QString &key)
{
    debugLog(QStringLiteral("Preferences: kept \"%1\" as it is, a value of a kind the store does not hold").arg(key));
}

// The whole file, with room after its end for the fast parser's padding, so it is not copied.
QByteArray readPadded(QFile &file)
{
    const qint64 size = file.size();
    QByteArray bytes;
    bytes.reserve(qsizetype(size) + qsizetype(simdjson::SIMDJSON_PADDING));
    bytes.resize(qsizetype(size));
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    bytes.resize(qsizetype(got));
    if (file.bytesAvailable() > 0 || !file.atEnd()) // it grew meanwhile
        bytes += file.readAll();
    return bytes;
}

// A text as the store keeps it: UTF-8, with room after its end for the fast parser, which is
// how a profile's data is read next.
Utf8Text keptUtf8(std::string_view text)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(text.size()) + qsizetype(simdjson::SIMDJSON_PADDING));
    bytes.append(text.data(), qsizetype(text.size()));
    return Utf8Text{TextPieces(std::move(bytes))};
}

// Reads the file's object with the fast parser, in one pass whose time grows with the file's
// size. False when the parser refuses the text; the careful reader below gives the verdict then.
bool readFast(const QByteArray &bytes, std::map<QString, PreferenceValue> &out)
{
    simdjson::dom::parser parser;
    const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    simdjson::dom::object object;
    if (parser.parse(bytes.constData(), size_t(bytes.size()), !padded).get_object().get(object) != simdjson::SUCCESS)
        return false;
    std::map<QString, PreferenceValue> values;
    for (const simdjson::dom::key_value_pair field : object) {
        const QString key = QString::fromUtf8(field.key.data(), qsizetype(field.key.size()));
        const simdjson::dom::element v = field.value;
        std::optional<PreferenceValue> value;
        switch (v.type()) {
        case simdjson::dom::element_type::STRING:
            value = keptUtf8(std::string_view(v));
            break;
        case simdjson::dom::element_type::BOOL:
            value = bool(v);
            break;
        case simdjson::dom::element_type::INT64:
            value = qint64(int64_t(v));
            break;
        case simdjson::dom::element_type::DOUBLE:
            value = double(v);
            break;
        case simdjson::dom::element_type::ARRAY: {
            QStringList list;
            bool texts = true;
            for (const simdjson::dom::element item : simdjson::dom::array(v)) {
                std::string_view text;
                if (item.get_string().get(text) != simdjson::SUCCESS) {
                    texts = false;
                    break;
                }
                list.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
            }
            if (texts)
                value = std::move(list);
            break;
        }
        default:
            break;
        }
        if (!value) {
            const std::string json = simdjson::minify(v);
            value = KeptJson{QByteArray(json.data(), qsizetype(json.size()))};
            logKept(key);
        }
        // Keys come sorted from files this store wrote, so each goes in at the end at once.
        values.insert_or_assign(values.end(), key, std::move(*value));
    }
    out = std::move(values);
    return true;
}


// The file read a slice at a time into a buffer that is used again and again, so that reading a
// large file touches little fresh memory.
class FileScanner {
public:
    explicit FileScanner(const ReadOnlyFile &file) : m_file(file), m_buffer(kSlice, Qt::Uninitialized) {}

    qint64 offset() const { return m_start + m_pos; }
    // The next byte without taking it; -1 at the end (or on a read error, which `failed` tells).
    int peek()
    {
        if (m_pos == m_len && !refill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }
    int get()
    {
        const int c = peek();
        if (c >= 0)
            ++m_pos;
        return c;
    }
    void skipSpace()
    {
        for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek())
            ++m_pos;
    }
    bool failed() const { return m_failed; }

    // Takes a string from its opening quote on, appending its bytes (quotes included) to `out`
    // while it is no longer than `limit` bytes; `isLong` tells that it was longer (and `out`
    // then holds only its start). False when it is not a well-formed string.
    bool takeString(QByteArray &out, qsizetype limit, bool *isLong = nullptr)
    {
        if (get() != '"')
            return false;
        out.append('"');
        qsizetype length = 0;
        bool copying = true;
        for (;;) {
            if (m_pos == m_len && !refill())
                return false;
            const char *begin = m_buffer.constData() + m_pos;
            const char *p = begin;
            const char *end = m_buffer.constData() + m_len;
            while (p < end && !special(*p))
                ++p;
            const qsizetype run = p - begin;
            length += run;
            if (copying && length > limit)
                copying = false;
            if (copying)
                out.append(begin, run);
            m_pos += run;
            if (p == end)
                continue;
            const char c = *p;
            if (c == '"') {
                ++m_pos;
                out.append('"');
                if (isLong)
                    *isLong = !copying;
                return true;
            }
            if (c != '\\')
                return false; // a control character
            ++m_pos;
            const int escaped = get();
            if (escaped < 0)
                return false;
            length += 2;
            if (copying) {
                out.append('\\');
                out.append(char(escaped));
            }
        }
    }

    // Takes one value that is not a string (an object, an array, a number or a word),
    // appending its bytes to `out`; the JSON reader checks it afterwards.
    bool takeOther(QByteArray &out)
    {
        int depth = 0;
        for (;;) {
            const int c = peek();
            if (c < 0)
                return false;
            if (c == '"') {
                if (!takeString(out, std::numeric_limits<qsizetype>::max()))
                    return false;
                continue;
            }
            if (depth == 0 && (c == ',' || c == '}' || c == ']'))
                return true;
            ++m_pos;
            out.append(char(c));
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
    }

private:
    static constexpr qsizetype kSlice = 64 * 1024; // below malloc's mmap threshold: the memory is used again

    static bool special(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

    bool refill()
    {
        m_start += m_len;
        m_pos = 0;
        m_len = 0;
        const qint64 n = m_file.read(m_start, m_buffer.data(), kSlice);
        if (n < 0)
            m_failed = true;
        m_len = qsizetype(std::max<qint64>(n, 0));
        return m_len > 0;
    }

    const ReadOnlyFile &m_file;
    QByteArray m_buffer;
    qint64 m_start = 0;
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
    bool m_failed = false;
};

// Reads the file's object a slice at a time. Every value but the long texts is gathered into a
// small JSON text that the fast reader reads; a long text stays in the file as a span. False
// when the text is not one this reader takes: the whole-file readers decide then.
bool readStreaming(const std::shared_ptr<const ReadOnlyFile> &file, std::map<QString, PreferenceValue> &out)
{
    FileScanner in(*file);
    QByteArray reduced;
    QList<std::pair<QString, EscapedSpan>> spans;
    in.skipSpace();
    if (in.get() != '{')
        return false;
    reduced.append('{');
    in.skipSpace();
    if (in.peek() == '}') {
        in.get();
        reduced.append('}');
    } else {
        for (;;) {
            in.skipSpace();
            const qsizetype keyAt = reduced.size();
            if (!in.takeString(reduced, std::numeric_limits<qsizetype>::max()))
                return false;
            in.skipSpace();
            if (in.get() != ':')
                return false;
            reduced.append(':');
            in.skipSpace();
            if (in.peek() == '"') {
                const qint64 start = in.offset() + 1;
                const qsizetype valueAt = reduced.size();
                bool isLong = false;
                if (!in.takeString(reduced, PreferencesFile::kLongText, &isLong))
                    return false;
                if (isLong) {
                    QByteArray key;
                    const QByteArray quoted = reduced.sliced(keyAt, valueAt - 1 - keyAt);
                    if (!appendUnescaped(key, quoted.constData() + 1, quoted.size() - 2))
                        return false;
                    reduced.truncate(valueAt);
                    reduced.append("\"\"", 2);
                    spans.append({QString::fromUtf8(key), EscapedSpan{file, start, in.offset() - 1 - start}});
                }
            } else if (!in.takeOther(reduced)) {
                return false;
            }
            in.skipSpace();
            const int c = in.get();
            reduced.append(char(c));
            if (c == '}')
                break;
            if (c != ',')
                return false;
        }
    }
    in.skipSpace();
    if (in.peek() >= 0 || in.failed())
        return false;
    if (!readFast(reduced, out))
        return false;
    for (auto &[key, span] : spans) {
        TextPieces text;
        text.append(std::move(span));
        out.insert_or_assign(key, Utf8Text{std::move(text)});
    }
    return true;
}
} // namespace

PreferencesError::PreferencesError(const QString &message) : std::runtime_error(message.toStdString()) {}

PreferencesFile::PreferencesFile(QString path) : m_path(std::move(path)), m_lock(m_path + QStringLiteral(".lock"))
{
    // Only a writer that is no longer running loses the lock, however long it has held it.
    m_lock.setStaleLockTime(0);
}

PreferencesFile::~PreferencesFile() = default;

PreferenceValues PreferencesFile::read() const
{
    PreferenceValues values;
    if (!QFileInfo::exists(m_path))
        return values;
    const auto cannotRead = [this](const QString &reason) {
        return PreferencesError(QStringLiteral("Could not read the preferences file %1: %2").arg(m_path, reason));
    };
    if (QFileInfo(m_path).isDir())
        throw cannotRead(QStringLiteral("it is a folder"));
    // A slice at a time, long texts left in the file: the common case, with little fresh memory.
    if (const std::shared_ptr<const ReadOnlyFile> opened = ReadOnlyFile::open(m_path)) {
        std::map<QString, PreferenceValue> streamed;
        if (readStreaming(opened, streamed))
            return PreferenceValues(std::move(streamed));
    }

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotRead(file.errorString());
    const QByteArray bytes = readPadded(file);
    if (file.error() != QFileDevice::NoError)
        throw cannotRead(file.errorString());
    file.close();

    std::map<QString, PreferenceValue> fast;
    if (readFast(bytes, fast))
        return PreferenceValues(std::move(fast));

    // The careful reader: the fast one refused the text (a number beyond 64 bits, say), or the
    // file is not a JSON object.
    PlainJson doc;
    try {
        doc = json::parsePlain(bytes, m_path);
        if (!doc.is_object())
            throw StoredDataError({}, "not a JSON object", m_path.toStdString());
    } catch (const StoredDataError &e) {
        // Never write over the only copy of the user's data: keep it aside, start empty.
        const QString aside = keepAside(m_path);
        if (aside.isEmpty())
            throw PreferencesError(
                QStringLiteral("The preferences file %1 is not valid JSON and could not be kept aside").arg(m_path));
        debugLog(QStringLiteral("Preferences: %1 is not valid JSON (%2); kept it as %3 and started empty")
                     .arg(m_path, QString::fromUtf8(e.what()), aside));
        return values;
    }

    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const QString key = qs(it.key());
        const PlainJson &v = it.value();
        if (v.is_string()) {
            values.insert(key, keptUtf8(v.get_ref<const std::string &>()));
        } else if (v.is_boolean()) {
            values.insert(key, v.get<bool>());
        } else if (v.is_number_integer() && !(v.is_number_unsigned() &&
                                               v.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
            values.insert(key, v.get<qint64>());
        } else if (v.is_number_float()) {
            values.insert(key, v.get<double>());
        } else if (v.is_array() && std::all_of(v.begin(), v.end(), [](const PlainJson &s) { return s.is_string(); })) {
            QStringList list;
            for (const PlainJson &s : v)
                list.append(qs(s.get<std::string>()));
            values.insert(key, list);
        } else {
            const std::string json = v.dump();
            values.insert(key, KeptJson{QByteArray(json.data(), qsizetype(json.size()))});
            logKept(key);
        }
    }
    return values;
}

void PreferencesFile::restrictAccess() const
{
    const QFileInfo info(m_path);
    QFile::setPermissions(info.absolutePath(), kOwnerOnlyFolder);
    if (info.isFile())
        QFile::setPermissions(m_path, kOwnerOnlyFile);
}

QStringList PreferencesFile::removeLeftovers()
{
    if (!holdLock())
        return {}; // another process writes this file: its copy may be on its way into place
    const QFileInfo info(m_path);
    QDir folder = info.absoluteDir();
    QStringList removed;
    const QStringList candidates =
        folder.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (!isTemporaryCopyName(name, info.fileName()))
            continue;
        if (folder.remove(name)) {
            removed.append(name);
            debugLog(QStringLiteral("Preferences: removed %1, a copy left by a write that was cut off").arg(name));
        }
    }
    return removed;
}

bool PreferencesFile::holdLock()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

QString PreferencesFile::lockHeldElsewhere()
{
    if (holdLock() || m_lock.error() != QLockFile::LockFailedError)
        return {}; // no lock to be had (a read-only folder): the write itself tells why it fails
    qint64 pid = 0;
    QString host;
    QString app;
    if (m_lock.getLockInfo(&pid, &host, &app) && pid == QCoreApplication::applicationPid())
        return {}; // this process: one store per file, so nothing it writes is lost
    // A live process holds it: writing our copy of the values would undo its saves.
    return pid > 0 ? QStringLiteral("another running Ostrel (process %1) is using this file").arg(pid)
                   : QStringLiteral("another running Ostrel is using this file");
}

QString PreferencesFile::write(const PreferenceValues &values)
{
    // Holding the lock keeps a starting process from removing our copy between its naming and
    // its rename, and keeps two running copies of the app from undoing each other's saves.
    if (QString holder = lockHeldElsewhere(); !holder.isEmpty())
        return holder;

    // QSaveFile writes a temporary file and renames it over the old one only when every byte
    // is written, so a failure or a crash leaves the previous file whole. Unbuffered, and every
    // short write retried until it fails with its reason: Qt 6.4's commit() ignores a failed
    // flush and would put a cut-off file in place (measured).
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // The copy that replaces the file carries its permissions: the owner's only.
    file.setPermissions(kOwnerOnlyFile);

    // Large values go out in slices, so the file's text is never whole in memory.
    bool ok = true;
    QString spanError;
    m_chunk.resize(0); // keeps its capacity
    const auto flushIfFull = [&] {
        if (ok && m_chunk.size() >= kChunkBytes) {
            ok = writeAll(file, m_chunk);
            m_chunk.resize(0);
        }
    };
    const auto appendText = [&](QStringView text) {
        m_chunk.append('"');
        for (qsizetype at = 0; ok && at < text.size();) {
            qsizetype n = std::min(kChunkBytes / 4, text.size() - at);
            if (at + n < text.size() && text[at + n - 1].isHighSurrogate())
                ++n; // a pair stays together
            appendEscaped(m_chunk, text.mid(at, n));
            at += n;
            flushIfFull();
        }
        m_chunk.append('"');
    };

    m_chunk.append('{');
    for (auto it = values.constBegin(); ok && it != values.constEnd(); ++it) {
        if (it != values.constBegin())
            m_chunk.append(',');
        appendText(it.key());
        m_chunk.append(':');
        std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>) {
                    appendText(v);
                } else if constexpr (std::is_same_v<T, Utf8Text>) {
                    // Each byte is escaped on its own, so any cut between slices is safe.
                    m_chunk.append('"');
                    v.pieces.forEachLeaf(
                        [&](const QByteArray &piece) {
                            for (qsizetype at = 0; ok && at < piece.size(); at += kChunkBytes) {
                                appendEscaped(m_chunk,
                                              QByteArrayView(piece).sliced(at, std::min(kChunkBytes, piece.size() - at)));
                                flushIfFull();
                            }
                        },
                        [&](const EscapedSpan &span) {
                            // Text kept in the file it was read from, already escaped: copied as it is.
                            for (qint64 at = 0; ok && at < span.length;) {
                                const qint64 n = std::min<qint64>(kChunkBytes, span.length - at);
                                const qsizetype before = m_chunk.size();
                                m_chunk.resize(before + qsizetype(n));
                                if (!span.file || span.file->read(span.offset + at, m_chunk.data() + before, n) != n) {
                                    ok = false;
                                    spanError = QStringLiteral("could not read back %1").arg(
                                        span.file ? span.file->path() : QStringLiteral("a stored text"));
                                    break;
                                }
                                at += n;
                                flushIfFull();
                            }
                        });
                    m_chunk.append('"');
                } else if constexpr (std::is_same_v<T, KeptJson>) {
                    m_chunk.append(v.json);
                } else if constexpr (std::is_same_v<T, QStringList>) {
                    m_chunk.append('[');
                    for (qsizetype i = 0; i < v.size(); ++i) {
                        if (i > 0)
                            m_chunk.append(',');
                        appendText(v[i]);
                    }
                    m_chunk.append(']');
                } else {
                    m_chunk.append(json::dump(Json(v))); // numbers and booleans; 2.0 keeps its decimal point
                }
            },
            *it);
        flushIfFull();
    }
    m_chunk.append('}');
    ok = ok && writeAll(file, m_chunk);
    m_chunk.resize(0);

    if (!ok) {
        const QString error = spanError.isEmpty() ? file.errorString() : spanError;
        file.cancelWriting();
        return error;
    }
    if (QString error = syncFile(file); !error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return syncFolder(QFileInfo(m_path).absolutePath());
}

} // namespace ostrel
