#pragma once

// The app's key-value preferences: texts, booleans, integers, floating numbers and text
// lists, kept in memory and in one JSON file.
//
// The file is "preferences.json" in a folder chosen, first match wins, by the argument of
// `open`, the OSTREL_PREFS_DIR environment variable, or the user's roaming application-data
// folder under "Ostrel/Ostrel". Each value is stored as its JSON kind (a text list as an
// array of texts; a floating number always with a decimal point), so its type survives.
//
// Reads answer from memory at once. A setter changes memory at once, before it suspends,
// then waits for the write that holds the change. A write that fails fails every call
// waiting on it with the reason; memory keeps the new values and the next write tries again.
// A waiting call resumes on a later turn of the event loop, never inside the code that ended
// the write (completion.h).
//
// A stored value of a kind the store does not hold (an object, say) is neither read nor lost:
// it stays in the file as it was, until the app sets or removes its key (see `storedJson`).
//
// Writing, threads and durability:
// - The UI thread only changes memory and hands a copy of the values (shared, so nothing is
//   copied or encoded there) to a thread of Qt's shared pool, which encodes and writes the
//   file. Large texts can be given in pieces (setUtf8Pieces) that are joined only there.
// - One write of a file at a time, in order: changes made while a write runs wait for the
//   next one, which starts when it ends and holds everything changed until then. All changes
//   of one event-loop turn go into one write. The application waits for a write under way
//   before it ends.
// - A write goes to a temporary copy that is renamed over the file only once every byte is
//   written and synced, then the folder is synced: a crash or a kill mid-write leaves the
//   previous file whole, and a waiting call resumes, on the UI thread, only once its change
//   and the file's new name are on disk.
// - The process whose store is open holds "preferences.json.lock". Another running process
//   that opens the file meanwhile writes nothing: each of its writes fails with the reason, so
//   neither undoes the other's saves; it takes the lock over once the holder has ended. The
//   file is its owner's only (0600, in a 0700 folder). On opening,
//   while no other process holds it, the temporary copies that a killed write left behind
//   ("preferences.json." and six letters) are removed, and nothing else.

#include "app/platform/preferences_file.h"

#include "app/core/completion.h"
#include "app/core/stored_data_error.h"

#include <QCoroTask>
#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace ostrel {

// Reading a key as another type than the one it holds.
class PreferencesTypeError : public StoredDataError {
public:
    PreferencesTypeError(const QString &key, const QString &expected, const QString &actual);
};

class PreferencesStore : public std::enable_shared_from_this<PreferencesStore> {
    struct PassKey {};

public:
    static inline const QString fileName = QStringLiteral("preferences.json");

    // The store of the file in the folder (see above for the default). Really suspends.
    // Every open of the same file while a store of it is alive gives that same store; the
    // first one removes what killed writes left behind.
    // Fails with PreferencesError when the folder cannot be made or the file cannot be read.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open(QString folder = {});
    // The folder used when `open` is given none.
    static QString defaultFolder();
    // Starts reading the folder's file on the shared pool, so that the read overlaps the
    // start of the toolkit; the first `open` of that file takes what it read. `alsoThere`
    // runs on the pool with what was read, before `open` gets it. Does nothing when the
    // folder does not exist yet. Only while nothing else can write the file.
    static void prefetch(const QString &folder, std::function<void(const PreferenceValues &)> alsoThere = {});

    PreferencesStore(PassKey, QString filePath);
    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    const QString &filePath() const { return m_file->path(); }

    // Absent keys give std::nullopt; a key of another type throws PreferencesTypeError.
    std::optional<QString> getString(const QString &key) const;
    // A text as UTF-8, for large JSON texts: no conversion when it is held as UTF-8.
    std::optional<QByteArray> getUtf8(const QString &key) const;
    // A text as the store holds it, in pieces: a long text read from the file is a span of it,
    // read only when the caller reads it.
    std::optional<TextPieces> getUtf8Pieces(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    // The values the store holds; a value of a kind it does not hold is not listed.
    bool containsKey(const QString &key) const;
    QStringList keys() const;
    // The JSON text of whatever is stored under the key, of any kind: what an unreadable value
    // looked like, for a copy of it to be kept.
    std::optional<QByteArray> storedJson(const QString &key) const;

    // Each completes once a write holding the change is on disk, or fails with
    // PreferencesError when that write failed. A key may change its type.
    QCoro::Task<> setString(QString key, QString value);
    // The same for a text already encoded as UTF-8 (large JSON texts): nothing is converted
    // until the value is read back as a QString.
    QCoro::Task<> setUtf8String(QString key, QByteArray utf8);
    // The same for a UTF-8 text given as pieces to be joined: the store keeps the pieces as
    // they are, and only the write joins them, on its own thread.
    QCoro::Task<> setUtf8Pieces(QString key, QByteArrayList pieces);
    // The same with pieces that may be spans of the file read at opening (texts not read since)
    // or groups shared with earlier values: nothing is copied.
    QCoro::Task<> setTextPieces(QString key, TextPieces pieces);
    QCoro::Task<> setBool(QString key, bool value);
    QCoro::Task<> setInt(QString key, qint64 value);
    // Throws std::invalid_argument at once for NaN and infinities, which JSON cannot hold.
    QCoro::Task<> setDouble(QString key, double value);
    QCoro::Task<> setStringList(QString key, QStringList value);
    QCoro::Task<> remove(QString key);
    // setTextPieces for code that cannot wait (a destructor): the same change and write, with
    // no coroutine left behind should the write never end. The outcome (empty, or the reason
    // the write failed) completes the value returned.
    Completion<QString> setTextPiecesNoWait(QString key, TextPieces pieces);

    // How many times the file has been written; lets tests see that writes coalesce.
    int writeCount() const { return m_writeCount; }

    // Writes the changes still waiting for a write at once, on this thread, after the write
    // under way. With `resumeWaiters` the calls waiting for them have resumed when this returns:
    // the caller asked to see the outcome now, when the event loop may not turn again. The
    // application object runs this for every open store as it is destroyed, without resuming
    // anyone (their objects may be gone by then): a change made while the app quits, when its
    // event loop no longer runs (a note saved as the app closes), still reaches the disk.
    void writePendingNow(bool resumeWaiters = true);

private:
    using Value = PreferenceValue;

    // The changes that go to disk in one write: its outcome (empty or the reason it failed)
    // completes once it has run.
    struct WriteBatch {
        Completion<QString> done;
    };

    QCoro::Task<> change(QString key, std::optional<Value> value);
    Completion<QString> apply(QString key, std::optional<Value> value);
    std::shared_ptr<WriteBatch> scheduleWrite();
    void startWriteSoon();
    void startWrite();
    void finishWrite(QString error);
    void complete(const std::shared_ptr<WriteBatch> &batch, QString error);
    static void writeEveryPendingNow();
    template <class T>
    std::optional<T> get(const QString &key, const char *expected) const;

    // Used by one write at a time, on a pool thread.
    std::shared_ptr<PreferencesFile> m_file;
    PreferenceValues m_values;
    std::shared_ptr<WriteBatch> m_pending; // the changes waiting for the next write, if any
    std::shared_ptr<WriteBatch> m_running; // the write under way, if any
    bool m_startScheduled = false;
    int m_writeCount = 0;
};

} // namespace ostrel
