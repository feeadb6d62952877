#pragma once

// A record set: a value of the preferences store kept as rows, so that a change writes only the
// rows it touches (a profile's data: one row per bookmark, highlight, note, read mark...).
//
// A set is made of parts, each named. A part is a list of rows in the order of their positions,
// or a single value: one row at kValuePosition. Each row is a JSON text. A row that is a JSON
// object may keep some of its members apart (a note's ink and photos): they are written and read
// on their own, so the row can be read and rewritten without them. Read back as one JSON text,
// the set is an object with one member per part (a list part as an array, a single value as
// itself), each row with its members kept apart put back into it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace ostrel {

// Makes a row's or member's JSON text. It runs on the store's own thread, so that records are
// encoded there and not on the UI thread; it must only read values no one changes meanwhile.
using RecordText = std::function<QByteArray()>;

// The changes of one record set, applied in order in one write.
class RecordChange {
public:
    // The position of a part that holds one value rather than a list.
    static constexpr qint64 kValuePosition = -1;

    struct Member {
        QString name;
        RecordText text;
    };
    struct Op {
        enum class Kind { put, remove, removeAll };
        Kind kind = Kind::put;
        QString part;
        qint64 position = 0;
        RecordText text;         // put: the row without its members kept apart
        QList<Member> members;   // put: members kept apart, written anew
        QStringList keptMembers; // put: members kept apart that stay as they are
    };

    // The row at the position becomes `text`, with `members` kept apart and written anew; of
    // the members it kept apart before, those named in `kept` stay and the others go.
    void put(QString part, qint64 position, RecordText text, QList<Member> members = {}, QStringList kept = {});
    // The row and its members go.
    void remove(QString part, qint64 position);
    // Every row of the set goes (and a plain value under its key).
    void removeAll();
    void append(const RecordChange &other) { m_ops.append(other.m_ops); }

    bool isEmpty() const { return m_ops.isEmpty(); }
    const QList<Op> &ops() const { return m_ops; }

private:
    QList<Op> m_ops;
};

// A member of a stored row kept apart, read when first asked for. The store reads it at the
// latest just before it changes or removes it, so a handle always gives what the row held when it
// was read, however long it is kept. Safe to use from any thread.
class StoredMember {
public:
    using Fetch = std::function<QByteArray()>;

    explicit StoredMember(Fetch fetch) : m_fetch(std::move(fetch)) {}
    explicit StoredMember(QByteArray text) : m_text(std::move(text)) {}

    // The member's JSON text; throws StoredDataError when it can no longer be read.
    QByteArray text() const;
    // Reads it now, if not read yet; a failure is kept for text() to report.
    void keep() const;

private:
    mutable std::mutex m_mutex;
    mutable Fetch m_fetch;
    mutable std::optional<QByteArray> m_text;
    mutable QString m_error;
};

// One row of a record set as read back.
struct StoredRecord {
    QString part;
    qint64 position = 0;
    QByteArray text; // without its members kept apart
    QList<std::pair<QString, std::shared_ptr<const StoredMember>>> members;

    // The row with its members put back, each read now.
    QByteArray wholeText() const;
};

// The row text `object` (a JSON object) with `members` (names and JSON texts) added at its end.
QByteArray withMembers(const QByteArray &object, const QList<std::pair<QString, QByteArray>> &members);

} // namespace ostrel
