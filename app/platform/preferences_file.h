#pragma once

// The preferences file on disk: one JSON object, read once when the store opens and written
// whole. PreferencesStore keeps the values in memory and decides when to write; this class
// turns a copy of them into the file. A write may run on another thread than the store's,
// one write at a time.

#include "app/core/text_pieces.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QLockFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <variant>

namespace ostrel {

// Opening the store or writing its file failed; the text says which file and why.
class PreferencesError : public std::runtime_error {
public:
    explicit PreferencesError(const QString &message);
};

// A text already encoded as UTF-8, in pieces joined on the way to disk, so that a large value
// built from many parts (a profile's data) is never joined or copied in memory. A long text read
// from the file stays there (a span of it) until someone reads it.
struct Utf8Text {
    TextPieces pieces;
    // Throws StoredDataError when a span of the file can no longer be read.
    QByteArray joined() const
    {
        const auto &list = pieces.pieces();
        if (list.size() == 1) {
            if (const auto *bytes = std::get_if<QByteArray>(&list.first()))
                return *bytes;
        }
        return pieces.join();
    }
};

// A stored value of a kind the store does not hold (an object, null, a list of numbers...): its
// JSON text, kept so that the next write puts it back as it was rather than dropping it.
struct KeptJson {
    QByteArray json;
};

using PreferenceValue = std::variant<QString, bool, qint64, double, QStringList, Utf8Text, KeptJson>;
// Copies share their values, so handing one to a write costs nothing.
using PreferenceValues = QMap<QString, PreferenceValue>;

// The process that writes the file holds its lock file (the file's name and ".lock") from
// its first write or its clean-up until the object ends; another process that opens the file
// meanwhile leaves the folder alone and writes nothing (each write fails with the reason, so no
// one's saves are overwritten), and takes the lock over once the holder has ended.
//
// The file is readable by its owner only (0600), in a folder only its owner can enter (0700).
class PreferencesFile {
public:
    static constexpr qsizetype kLongText = 64 * 1024;

    explicit PreferencesFile(QString path);
    ~PreferencesFile();
    PreferencesFile(const PreferencesFile &) = delete;
    PreferencesFile &operator=(const PreferencesFile &) = delete;

    const QString &path() const { return m_path; }

    // The stored values, texts as UTF-8; none when there is no file. A value of a kind the
    // store does not hold is kept as its JSON text (and logged). A file that is not a JSON
    // object is kept aside under a new name and reads as none. Throws PreferencesError when the
    // file cannot be read. The file is read a slice at a time; a text longer than kLongText
    // stays in it, a span of the file kept open, and is read only when asked for.
    PreferenceValues read() const;

    // Makes the folder private to its owner (0700) and the file, when there is one, too (0600).
    void restrictAccess() const;

    // Takes the lock and removes the temporary copies ("preferences.json." and six letters)
    // that writes cut off by a crash or a kill left behind, and nothing else; does nothing
    // while another process holds the lock. Gives the names removed.
    QStringList removeLeftovers();

    // Writes every value, atomically and durably: the new file replaces the old one only when
    // it is whole, and this returns only after the file and its name are on disk (the folder is
    // synced too, where the system allows). Gives the reason when the write failed, else empty.
    // Refuses, writing nothing, while another running process holds the lock.
    QString write(const PreferenceValues &values);

private:
    bool holdLock();
    // Why another process keeps this one from writing, or empty when nothing does.
    QString lockHeldElsewhere();

    QString m_path;
    QLockFile m_lock;
    QByteArray m_chunk; // the bytes on their way to the file; kept between writes
};

} // namespace ostrel
