#pragma once

// The app's key-value preferences: texts, booleans, integers, floating numbers and text lists,
// kept in memory and on disk, and record sets (record_set.h), kept on disk only.
//
// Files in the folder chosen, first match wins, by the argument of `open`, the OSTREL_PREFS_DIR
// environment variable, or the user's roaming application-data folder under "Ostrel/Ostrel":
// - "preferences.db", an SQLite database (preferences_database.h), with "preferences.db-wal"
//   and "preferences.db-shm" beside it while it is open;
// - "preferences.db.lock", held by the process whose store is open;
// - "preferences.json", the one file earlier versions kept everything in. When there is no
//   database yet, it is read once (preferences_migration.h), the database is made from it as
//   "preferences.db.new", synced and renamed into place, and only then is the old file renamed
//   "preferences.json.migrated" (and left there).
// A file that cannot be read (not JSON, nested too deep, not a database) is kept aside under a
// new name ("preferences.json.invalid-<time>", "preferences.db.invalid-<time>"), the store starts
// empty, and keptAside() names where it went. Everything is its owner's only (0600 in a 0700
// folder).
//
// Each value keeps its kind, so its type survives. A stored value of a kind the store does not
// hold (an object, say) is neither read nor lost: it stays as its original JSON bytes until the
// app sets or removes its key (see `storedJson`).
//
// Reads answer from memory at once, except a record set, which is read from disk on the store's
// thread (`readRecords`). A setter changes memory at once, before it suspends, then waits for the
// write that holds the change. A write that fails fails every call waiting on it with the reason;
// memory keeps the new values, and the next write carries the changes again. A waiting call
// resumes on a later turn of the event loop, never inside the code that ended the write
// (completion.h).
//
// Writing, threads and durability:
// - The UI thread only changes memory and queues the change; records are encoded and everything
//   is written on the store's own thread, one write at a time, in order. All changes of one
//   event-loop turn go into one write; changes made while a write runs go into the next one,
//   which holds everything changed until then. A write is one transaction of the rows it
//   changes, synced before its callers resume: then it survives a crash or a power cut.
// - The application writes what is still waiting as it ends, and the store, as it goes, waits
//   for its writes.
// - The process whose store is open holds the lock. Another running process that opens the
//   store meanwhile reads it but writes nothing: each of its writes fails with the reason, so
//   neither undoes the other's saves; it takes the lock over once the holder has ended. On
//   opening, while no other process holds it, what a killed write left behind (a half-made
//   "preferences.db.new", copies "preferences.json." and six letters from earlier versions) is
//   removed, and nothing else.

#include "app/platform/preferences_values.h"

#include "app/core/completion.h"
#include "app/core/stored_data_error.h"

#include <QCoroTask>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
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
    static inline const QString fileName = QStringLiteral("preferences.db");
    static inline const QString legacyFileName = QStringLiteral("preferences.json");
    // Keys whose text in the legacy file becomes a record set when it is a JSON object (a
    // profile's data).
    static inline const QString recordSetPrefix = QStringLiteral("profile_data_");

    // The store of the folder (see above for the default). Really suspends. Every open of the
    // same folder while a store of it is alive gives that same store.
    // Fails with PreferencesError when the folder cannot be made or the store cannot be read.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open(QString folder = {});
    // The folder used when `open` is given none.
    static QString defaultFolder();

    PreferencesStore(PassKey, QString filePath);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    const QString &filePath() const { return m_path; }
    // Where an unreadable file was kept aside as this store opened; empty when none was.
    const QString &keptAside() const { return m_keptAside; }

    // Absent keys give std::nullopt; a key of another type throws PreferencesTypeError. A key
    // that holds a record set reads as its JSON text (record_set.h), read from disk.
    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    // The keys of the values and record sets the store holds; a value of a kind it does not
    // hold is not listed.
    bool containsKey(const QString &key) const;
    QStringList keys() const;
    // The JSON text of whatever is stored under the key, of any kind: what an unreadable value
    // looked like, for a copy of it to be kept.
    std::optional<QByteArray> storedJson(const QString &key) const;

    // Each completes once a write holding the change is on disk, or fails with
    // PreferencesError when that write failed. A key may change its type.
    QCoro::Task<> setString(QString key, QString value);
    QCoro::Task<> setBool(QString key, bool value);
    QCoro::Task<> setInt(QString key, qint64 value);
    // Throws std::invalid_argument at once for NaN and infinities, which JSON cannot hold.
    QCoro::Task<> setDouble(QString key, double value);
    QCoro::Task<> setStringList(QString key, QStringList value);
    // Removes a value or a record set.
    QCoro::Task<> remove(QString key);

    // Whether the key holds a record set.
    bool holdsRecords(const QString &key) const { return m_recordKeys.contains(key); }
    // Changes the key's record set (made by its first change; a value under the key goes). The
    // change's texts are made on the store's thread.
    QCoro::Task<> changeRecords(QString key, RecordChange change);
    // The same for code that cannot wait (a destructor): the outcome (empty, or the reason the
    // write failed) completes the value returned, and no coroutine is left behind.
    Completion<QString> changeRecordsNoWait(QString key, RecordChange change);
    // Reads the key's record set on the store's thread, handing each row to `visit` there, in
    // order of part and position, with every change asked for so far applied. Completes once
    // every row is handed; an exception from `visit` or from reading fails it. A change of the
    // same set asked for while this runs may or may not show.
    QCoro::Task<> readRecords(QString key, std::function<void(StoredRecord)> visit);

    // How many writes have reached the disk; lets tests see that writes coalesce.
    int writeCount() const { return m_writeCount; }

    // Writes the changes still waiting at once, after the write under way, and returns when they
    // are on disk. With `resumeWaiters` the calls waiting for them have resumed when this
    // returns: the caller asked to see the outcome now, when the event loop may not turn again.
    // The application object runs this for every open store as it is destroyed, without resuming
    // anyone (their objects may be gone by then): a change made while the app quits, when its
    // event loop no longer runs (a note saved as the app closes), still reaches the disk.
    void writePendingNow(bool resumeWaiters = true);

private:
    class Worker;
    class Reader;
    class Members;
    struct Batch {
        std::vector<PreferencesOp> ops;
        Completion<QString> done; // empty, or the reason the write failed
    };
    struct Opened;

    QCoro::Task<> changeValue(QString key, std::optional<PreferenceValue> value);
    Completion<QString> queue(PreferencesOp op);
    void startWriteSoon();
    void startWrite();
    void send(std::shared_ptr<Batch> batch);
    void finishWrite(const std::shared_ptr<Batch> &batch, QString error);
    // Every change asked for and not yet known to be on disk, of the key's record set, in order.
    std::vector<RecordChange::Op> unwritten(const QString &key) const;
    std::optional<QByteArray> recordsAsJson(const QString &key) const;
    template <class T>
    std::optional<T> get(const QString &key, const char *expected) const;
    static void writeEveryPendingNow();

    QString m_path;
    QString m_keptAside;
    std::shared_ptr<Worker> m_worker;
    std::shared_ptr<Reader> m_reader;
    std::shared_ptr<Members> m_members;
    PreferenceValues m_values;
    QSet<QString> m_recordKeys;
    std::shared_ptr<Batch> m_pending;               // the changes waiting for the next write
    std::deque<std::shared_ptr<Batch>> m_inFlight;  // handed to the store's thread, oldest first
    std::vector<PreferencesOp> m_failed;            // changes of writes that failed, written again next
    bool m_startScheduled = false;
    int m_writeCount = 0;
};

} // namespace ostrel
