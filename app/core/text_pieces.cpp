/*
 * Turns text escaped as the inside of a JSON string back into UTF-8, from memory or straight from
 * a file span read in 64 KiB slices, and joins a TextPieces list by visiting its leaves in order.
 * unescapeSome does the decoding and, when told more input follows, stops before an escape cut off
 * by the end, so readUnescaped moves those bytes to the buffer's front for the next slice. The
 * ReadOnlyFile members read with pread at explicit offsets. A file that cannot be read or a bad
 * escape surfaces as a StoredDataError naming the file.
 */
#include "app/core/text_pieces.h"

#include "app/core/stored_data_error.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits after "\u"; -1 when they are not hex.
int hex4(const char *p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(p[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

void appendCodePoint(QByteArray &out, char32_t code)
{
    char bytes[4];
    int n = 0;
    // Example: U+00E9 is below 0x800, so it becomes the two bytes 0xC3 0xA9.
    if (code < 0x80) {
        bytes[n++] = char(code);
    } else if (code < 0x800) {
        bytes[n++] = char(0xC0 | (code >> 6));
        bytes[n++] = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes[n++] = char(0xE0 | (code >> 12));
        bytes[n++] = char(0x80 | ((code >> 6) & 0x3F));
        bytes[n++] = char(0x80 | (code & 0x3F));
    } else {
        bytes[n++] = char(0xF0 | (code >> 18));
        bytes[n++] = char(0x80 | ((code >> 12) & 0x3F));
        bytes[n++] = char(0x80 | ((code >> 6) & 0x3F));
        bytes[n++] = char(0x80 | (code & 0x3F));
    }
    out.append(bytes, n);
}

// Unescapes what it can of [p, p + n): stops before an escape cut off by the end unless `final`.
// Gives how many bytes it took, or -1 on an escape that is not valid.
qsizetype unescapeSome(QByteArray &out, const char *p, qsizetype n, bool final)
{
    const char *const begin = p;
    const char *const end = p + n;
    const char *run = p;
    // Plain bytes are copied in runs: `run` marks the first byte not yet appended, flushed before
    // each escape and at the end.
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c != '\\') {
            if (c < 0x20 || c == '"')
                return -1; // not allowed unescaped inside a JSON string
            ++p;
            continue;
        }
        out.append(run, p - run);
        // A backslash with nothing after it: when more input may follow, only the bytes before it
        // count as taken, so the caller keeps the backslash for the next call.
        if (end - p < 2)
            return final ? -1 : p - begin;
        const char e = p[1];
        char plain = 0;
        switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': break;
        default: return -1;
        }
        if (e != 'u') {
            out.append(plain);
            p += 2;
            run = p;
            continue;
        }
        if (end - p < 6)
            return final ? -1 : p - begin;
        const int unit = hex4(p + 2);
        if (unit < 0)
            return -1;
        if (unit >= 0xD800 && unit < 0xDC00) {
            // A high surrogate must be followed by an escaped low one.
            if (end - p < 12)
                return final ? -1 : p - begin;
            const int low = p[6] == '\\' && p[7] == 'u' ? hex4(p + 8) : -1;
            if (low < 0xDC00 || low >= 0xE000)
                return -1;
            appendCodePoint(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            p += 12;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            return -1;
        } else {
            appendCodePoint(out, char32_t(unit));
            p += 6;
        }
        run = p;
    }
    out.append(run, p - run);
    return p - begin;
}

} // namespace

std::shared_ptr<const ReadOnlyFile> ReadOnlyFile::open([[maybe_unused]] const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::shared_ptr<const ReadOnlyFile>(new ReadOnlyFile(fd, path));
#else
    // Elsewhere an open file may keep the next write from replacing it: texts are read whole.
    return nullptr;
#endif
}

ReadOnlyFile::~ReadOnlyFile()
{
#ifdef Q_OS_UNIX
    ::close(m_fd);
#endif
}

qint64 ReadOnlyFile::read([[maybe_unused]] qint64 offset, [[maybe_unused]] char *out,
                          [[maybe_unused]] qint64 length) const
{
#ifdef Q_OS_UNIX
    qint64 got = 0;
    while (got < length) {
        const ssize_t n = ::pread(m_fd, out + got, size_t(length - got), off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
#else
    return -1;
#endif
}

bool appendUnescaped(QByteArray &out, const char *escaped, qsizetype length)
{
    // With `final` set a cut-off escape is also an error, so any stop short of the whole length
    // means the escapes were not valid.
    return unescapeSome(out, escaped, length, true) == length;
}

QByteArray readUnescaped(const EscapedSpan &span)
{
    const auto fail = [&](const char *why) {
        return StoredDataError({}, why, span.file ? span.file->path().toStdString() : std::string());
    };
    if (!span.file)
        throw fail("the text's file is not open");
    QByteArray out;
    out.reserve(qsizetype(span.length));
    constexpr qsizetype kSlice = 64 * 1024;
    // The 16 spare bytes hold an escape cut off at the previous slice's end, at most 11 bytes,
    // placed before the next slice.
    QByteArray buffer(kSlice + 16, Qt::Uninitialized);
    qsizetype carried = 0; // bytes of a cut-off escape kept at the buffer's start
    qint64 at = span.offset;
    const qint64 end = span.offset + span.length;
    // Each pass reads the next slice after the carried bytes and decodes them together.
    while (at < end || carried > 0) {
        const qint64 want = std::min<qint64>(kSlice, end - at);
        const qint64 got = want > 0 ? span.file->read(at, buffer.data() + carried, want) : 0;
        // A short read means the file holds less than the span claims, and fails like a read
        // error.
        if (got < 0 || got < want)
            throw fail("the text's file could not be read");
        at += got;
        const qsizetype available = carried + qsizetype(got);
        // `final` is set on the last slice, so a cut-off escape there is an error rather than
        // carried.
        const qsizetype used = unescapeSome(out, buffer.constData(), available, at >= end);
        if (used < 0)
            throw fail("a text holds an escape that is not valid JSON");
        carried = available - used;
        if (carried > 0)
            std::memmove(buffer.data(), buffer.constData() + used, size_t(carried));
        if (at >= end && carried > 0)
            throw fail("a text ends inside an escape");
    }
    return out;
}

// Takes the list by value so each piece moves in without copying its bytes.
TextPieces::TextPieces(QByteArrayList utf8)
{
    m_pieces.reserve(utf8.size());
    for (QByteArray &piece : utf8)
        m_pieces.append(Piece(std::move(piece)));
}

void TextPieces::append(const QByteArrayList &utf8)
{
    for (const QByteArray &piece : utf8)
        m_pieces.append(Piece(piece));
}

// Shared groups are flattened through forEachLeaf; each span is read from its file now, so this
// can throw.
QByteArray TextPieces::join() const
{
    QByteArray out;
    forEachLeaf([&](const QByteArray &bytes) { out.append(bytes); },
                [&](const EscapedSpan &span) { out.append(readUnescaped(span)); });
    return out;
}

TextPieces::operator QByteArrayList() const
{
    QByteArrayList out;
    forEachLeaf([&](const QByteArray &bytes) { out.append(bytes); },
                [&](const EscapedSpan &span) { out.append(readUnescaped(span)); });
    return out;
}

} // namespace ostrel
