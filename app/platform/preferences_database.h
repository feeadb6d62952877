#pragma once

// The preferences on disk: an SQLite database in WAL mode. Values sit in one table, one row per
// key, with their kind; record sets (record_set.h) sit in two more, one row per record and one
// per member kept apart, so that a change writes the rows it touches and nothing else.
//
// One object is one connection, used by one thread at a time: the store writes through one on
// its own thread and reads members through another. A write is one transaction, synced before it
// returns (synchronous=FULL): once it has returned, the change survives a crash or a power cut.

#include "app/platform/preferences_values.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ostrel {

// The file is not a database this store can read (another kind of file, or damaged).
class PreferencesDamaged : public PreferencesError {
public:
    using PreferencesError::PreferencesError;
};

class PreferencesDatabase {
public:
    enum class Access {
        write, // creates the file and its tables when missing
        read,  // an existing file only; never writes
        fill,  // a new file filled in one go and synced by its maker, who then renames it into place
    };
    // Gives the handle of a member kept apart that is still in the database.
    using MemberHandle =
        std::function<std::shared_ptr<const StoredMember>(const QString &part, qint64 position, const QString &member)>;
    using Visit = std::function<void(StoredRecord)>;

    // Throws PreferencesDamaged for a file that is not such a database, PreferencesError when it
    // cannot be opened.
    PreferencesDatabase(QString path, Access access);
    ~PreferencesDatabase();
    PreferencesDatabase(const PreferencesDatabase &) = delete;
    PreferencesDatabase &operator=(const PreferencesDatabase &) = delete;

    const QString &path() const { return m_path; }

    // Every value, and the keys that hold record sets.
    PreferenceValues readValues();
    QStringList recordSetKeys();

    // Applies the changes in one transaction, synced; all or nothing. Throws PreferencesError.
    void write(const std::vector<PreferencesOp> &ops);
    // The same a change at a time, for changes made as they are read (a migration).
    void begin();
    void apply(const PreferencesOp &op);
    void commit();
    void rollback();

    // The rows of a record set in order of part and position, with `overlay` (changes of the
    // set not written yet, in order) applied over what is stored. A member still in the database
    // is handed out through `handle`. Exceptions from `visit` pass through.
    void readRecords(const QString &key, const std::vector<RecordChange::Op> &overlay, const MemberHandle &handle,
                     const Visit &visit);
    // A record set read back as one JSON text (record_set.h); "{}" for one with no rows.
    QByteArray readRecordsAsJson(const QString &key, const std::vector<RecordChange::Op> &overlay);
    // The JSON text of a member kept apart; throws StoredDataError when it is not there.
    QByteArray readMember(const QString &key, const QString &part, qint64 position, const QString &member);

    // Writes the folder's entry of a file made or renamed in it to disk.
    static void syncFolder(const QString &folder);

    class Statement;

private:
    Statement &statement(const char *sql);
    void exec(const char *sql);
    [[noreturn]] void fail(int code, const QString &what);
    std::optional<qint64> setId(const QString &key);
    qint64 ensureSet(const QString &key);
    void removeSet(const QString &key);
    void applyRecord(const QString &key, const RecordChange::Op &op);

    QString m_path;
    sqlite3 *m_db = nullptr;
    QHash<QByteArray, std::shared_ptr<Statement>> m_statements;
};

} // namespace ostrel
