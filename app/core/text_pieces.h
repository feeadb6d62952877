#pragma once

// Long texts that are never whole in memory. A profile's data is kept as pieces joined only on
// their way to disk, and the parts of it nobody has looked at yet stay in the file they were
// read from, as spans of that file, until they are needed (touching fresh memory is slow here:
// a 13 MB copy costs far more than reading the file).
//
//   TextPieces text;
//   text.append(QByteArrayLiteral("{\"a\":"));   // UTF-8
//   text.append(span);                           // a file's bytes, escaped as in a JSON string
//   text.append(sharedGroup);                    // pieces shared with other texts, not copied

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <memory>
#include <variant>

namespace ostrel {

// A file opened for reading. The preferences file is never written in place (a new file is
// renamed over it), so what this handle reads stays what was read at first, for as long as it is
// open, even after the file has been replaced.
class ReadOnlyFile {
public:
    // None when the file cannot be opened (or on a system where a replaced file cannot be kept open).
    static std::shared_ptr<const ReadOnlyFile> open(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Up to `length` bytes at `offset` into `out`; how many were read (fewer at the file's end,
    // -1 on an error). Safe from several threads at once.
    qint64 read(qint64 offset, char *out, qint64 length) const;
    const QString &path() const { return m_path; }

private:
    ReadOnlyFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd;
    QString m_path;
};

// The bytes [offset, offset + length) of a file: a text escaped as the inside of a JSON string.
struct EscapedSpan {
    std::shared_ptr<const ReadOnlyFile> file;
    qint64 offset = 0;
    qint64 length = 0;

    bool operator==(const EscapedSpan &) const = default;
};

// Appends the UTF-8 text of the escaped bytes (the inside of a JSON string, without its quotes).
// False on an escape that is not valid JSON (the bytes up to it may have been appended).
bool appendUnescaped(QByteArray &out, const char *escaped, qsizetype length);

// The span's text as UTF-8; throws StoredDataError when the file cannot be read or the escapes
// are not valid.
QByteArray readUnescaped(const EscapedSpan &span);

class TextPieces;
using SharedTextPieces = std::shared_ptr<const TextPieces>;

// A UTF-8 text as a list of pieces joined in order: UTF-8 bytes, spans of a file holding text
// already escaped for a JSON string, and groups of pieces shared with other texts.
class TextPieces {
public:
    using Piece = std::variant<QByteArray, EscapedSpan, SharedTextPieces>;

    TextPieces() = default;
    TextPieces(QByteArrayList utf8); // NOLINT: the pieces as they are (implicit on purpose)
    TextPieces(QByteArray utf8) { append(std::move(utf8)); } // NOLINT: one piece

    void append(QByteArray utf8) { m_pieces.append(Piece(std::move(utf8))); }
    void append(EscapedSpan span) { m_pieces.append(Piece(std::move(span))); }
    void append(SharedTextPieces group)
    {
        if (group)
            m_pieces.append(Piece(std::move(group)));
    }
    void append(const QByteArrayList &utf8);
    void reserve(qsizetype n) { m_pieces.reserve(n); }
    bool isEmpty() const { return m_pieces.isEmpty(); }
    const QList<Piece> &pieces() const { return m_pieces; }

    // Visits the leaves in order: `bytes(const QByteArray &)` for UTF-8, `span(const EscapedSpan &)`
    // for escaped spans.
    template <class Bytes, class Span>
    void forEachLeaf(Bytes &&bytes, Span &&span) const
    {
        for (const Piece &piece : m_pieces) {
            if (const auto *b = std::get_if<QByteArray>(&piece))
                bytes(*b);
            else if (const auto *s = std::get_if<EscapedSpan>(&piece))
                span(*s);
            else if (const auto &g = std::get<SharedTextPieces>(piece))
                g->forEachLeaf(bytes, span);
        }
    }

    // The whole text as UTF-8 (spans read and unescaped); throws StoredDataError as readUnescaped.
    QByteArray join() const;
    // The leaves as UTF-8 pieces, spans read and unescaped.
    operator QByteArrayList() const; // NOLINT: implicit, for callers that take plain pieces

private:
    QList<Piece> m_pieces;
};

} // namespace ostrel
