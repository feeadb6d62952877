/*
 * Keeps the app's preferences and keyed record sets in a SQLite file: plain values with their kind
 * in one table, and each record set as rows by part and position, with members stored as rows of
 * their own. The constructor opens the file for reading, filling or writing, sets journal and sync
 * modes to match, and creates the schema in an empty file. Writes apply a batch of operations in
 * one immediate transaction, rolled back on any failure. Prepared statements are cached per SQL
 * text for the connection's life and reset after each use through StatementUse. Reads can lay not
 * yet written operations over the stored rows.
 */
#include "app/platform/preferences_database.h"

#include "app/core/debug_log.h"
#include "app/core/json.h"
#include "app/core/stored_data_error.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <map>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace {

constexpr int kSchemaVersion = 1;
// How long a statement waits for a lock another connection holds (a checkpoint, a reader
// starting) before it fails.
constexpr int kBusyTimeoutMs = 10000;
// What the log of changes (the WAL file) is cut back to once its changes are in the database.
constexpr qint64 kWalKeepBytes = 4 * 1024 * 1024;

// How a value's kind is stored beside it.
enum class StoredKind : int { text = 0, flag = 1, integer = 2, real = 3, textList = 4, kept = 5 };

// Preferences keep their kind as an integer beside an untyped value; a record is unique per set,
// part and position, and a member per set, part, position and name, which lets INSERT OR REPLACE
// overwrite in place.
const char *const kSchema = R"(
CREATE TABLE preferences(key TEXT NOT NULL UNIQUE, kind INTEGER NOT NULL, value);
CREATE TABLE record_sets(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE);
CREATE TABLE records(set_id INTEGER NOT NULL, part TEXT NOT NULL, position INTEGER NOT NULL, value BLOB NOT NULL,
                     UNIQUE(set_id, part, position));
CREATE TABLE record_members(set_id INTEGER NOT NULL, part TEXT NOT NULL, position INTEGER NOT NULL,
                            member TEXT NOT NULL, value BLOB NOT NULL, UNIQUE(set_id, part, position, member));
)";

QByteArray columnBytes(sqlite3_stmt *statement, int column)
{
    const void *data = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, and both come out
    // as an empty array.
    return data ? QByteArray(static_cast<const char *>(data), size) : QByteArray("");
}

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    // The byte count is taken after the text call, so the length matches the UTF-8 buffer SQLite
    // has just produced.
    return QString::fromUtf8(data, sqlite3_column_bytes(statement, column));
}

// Any parse error, a non-array or a non-string item yields none, and the caller then keeps the raw
// bytes.
std::optional<QStringList> textListFrom(const QByteArray &text)
{
    try {
        const Json list = json::parse(text);
        if (!list.is_array())
            return std::nullopt;
        QStringList out;
        for (const Json &item : list) {
            if (!item.is_string())
                return std::nullopt;
            out.append(qs(item.get<std::string>()));
        }
        return out;
    } catch (const StoredDataError &) {
        return std::nullopt;
    }
}

// A text as UTF-8, a lone surrogate becoming U+FFFD rather than a question mark.
QByteArray storedUtf8(const QString &text)
{
    // A high surrogate is lone without a low one right after it; a low one is lone without a high
    // one right before it. E.g. in a, U+D800, b the middle unit is lone and becomes U+FFFD.
    const auto lone = [&text](qsizetype i) {
        const QChar c = text[i];
        if (c.isHighSurrogate())
            return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
        return c.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
    };
    qsizetype i = 0;
    // Finding the first lone surrogate lets the common case convert without a copy.
    while (i < text.size() && !lone(i))
        ++i;
    if (i == text.size())
        return text.toUtf8();
    QString mended = text;
    for (; i < mended.size(); ++i) {
        if (lone(i))
            mended[i] = QChar(QChar::ReplacementCharacter);
    }
    return mended.toUtf8();
}

QByteArray textListJson(const QStringList &list)
{
    Json out = Json::array();
    for (const QString &item : list)
        out.push_back(storedUtf8(item).toStdString());
    return json::dump(out);
}

using RowPlace = std::pair<QByteArray, qint64>; // part (UTF-8) and position, in the stored order

} // namespace

// A prepared statement kept for the connection's life; each use binds, steps and is reset.
class PreferencesDatabase::Statement {
public:
    Statement(PreferencesDatabase &db, const char *sql) : m_db(db)
    {
        // SQLITE_PREPARE_PERSISTENT marks the statement as one reused many times; a prepare
        // failure throws through fail, so the cache never holds a half-made Statement.
        const int rc = sqlite3_prepare_v3(db.m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
        if (rc != SQLITE_OK)
            db.fail(rc, QStringLiteral("could not prepare a statement"));
    }
    // Runs while the connection is still open, as the owner clears its statements before closing
    // it.
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }

    // Bound values must outlive the use: they are not copied.
    Statement &bind(int index, const QByteArray &bytes)
    {
        // SQLITE_STATIC makes SQLite read the caller's buffer at step time, which is why the bound
        // arrays are held in locals until run.
        check(sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC));
        return *this;
    }
    Statement &bindText(int index, const QByteArray &utf8)
    {
        check(sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC,
                                  SQLITE_UTF8));
        return *this;
    }
    Statement &bind(int index, qint64 value)
    {
        check(sqlite3_bind_int64(m_statement, index, value));
        return *this;
    }
    Statement &bind(int index, double value)
    {
        check(sqlite3_bind_double(m_statement, index, value));
        return *this;
    }

    // True while there is a row to read.
    bool step()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        // Any result but a row or done, including a busy timeout, throws; StatementUse still
        // resets the statement afterwards.
        if (rc != SQLITE_DONE)
            m_db.fail(rc, QStringLiteral("a statement failed"));
        return false;
    }
    void run()
    {
        // Steps until done and ignores any rows; used for statements that change data.
        while (step()) {
        }
    }
    void reset()
    {
        // Resetting ends a partly stepped SELECT and frees its read lock; clearing bindings drops
        // the pointers to buffers that are about to go away.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            m_db.fail(rc, QStringLiteral("could not bind a value"));
    }

    PreferencesDatabase &m_db;
    sqlite3_stmt *m_statement = nullptr;
};

namespace {

// Resets a statement once its use ends, so that it holds no lock and no bound value.
class StatementUse {
public:
    explicit StatementUse(PreferencesDatabase::Statement &statement) : m_statement(statement) {}
    // Runs on every exit, including a throw from step, so the cached statement can be used again.
    ~StatementUse() { m_statement.reset(); }
    PreferencesDatabase::Statement *operator->() const { return &m_statement; }
    PreferencesDatabase::Statement &operator*() const { return m_statement; }

private:
    PreferencesDatabase::Statement &m_statement;
};

} // namespace

// Read needs an existing file and opens query-only; fill and write create the file when absent.
PreferencesDatabase::PreferencesDatabase(QString path, Access access) : m_path(std::move(path))
{
    const bool existed = QFileInfo::exists(m_path);
    if (access == Access::read && !existed)
        throw PreferencesError(QStringLiteral("%1 does not exist").arg(m_path));
    // NOMUTEX drops SQLite's per-connection locking, so one PreferencesDatabase must be used from
    // one thread at a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (access != Access::read ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a connection even on failure; it carries the better
        // message and must be closed.
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw PreferencesError(QStringLiteral("Could not open %1: %2").arg(m_path, reason));
    }
    try {
        // Extended codes are turned on; fail masks them down to their primary code.
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        qint64 version = 0;
        {
            // user_version is read before any mode change; a new file reads 0.
            StatementUse use(statement("PRAGMA user_version"));
            if (use->step())
                version = sqlite3_column_int64(use->get(), 0);
        }
        if (access == Access::read) {
            exec("PRAGMA query_only=1");
        } else if (access == Access::fill) {
            // Nothing to protect until the file is renamed into place; its maker syncs it first.
            exec("PRAGMA journal_mode=OFF");
            exec("PRAGMA synchronous=OFF");
        } else {
            // The log of changes beside the database: a change appends to it and syncs it, and
            // the database file takes the changes over now and then.
            StatementUse mode(statement("PRAGMA journal_mode=WAL"));
            if (!mode->step() || columnText(mode->get(), 0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
                throw PreferencesError(QStringLiteral("Could not open %1: it cannot keep a log of changes").arg(m_path));
        }
        if (access == Access::write) {
            exec("PRAGMA synchronous=FULL");
            // Caps the WAL file at kWalKeepBytes (4 MiB) after a checkpoint, so it does not stay
            // at its largest size.
            exec(("PRAGMA journal_size_limit=" + std::to_string(kWalKeepBytes)).c_str());
        }
        if (version == 0 && access != Access::read) {
            // The schema and version go in one transaction, so a file ends up with both or
            // neither.
            exec("BEGIN IMMEDIATE");
            exec(kSchema);
            exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
            exec("COMMIT");
            // A newly made file in write mode gets its folder synced, so its directory entry
            // survives a crash.
            if (!existed && access == Access::write)
                syncFolder(QFileInfo(m_path).absolutePath());
        } else if (version != kSchemaVersion) {
            throw PreferencesError(
                QStringLiteral("Could not open %1: it was written by another version of Ostrel").arg(m_path));
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so statements are finalized and
        // the connection closed here, in that order.
        m_statements.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

PreferencesDatabase::~PreferencesDatabase()
{
    // Cached statements belong to the connection, so they are finalized before it closes.
    m_statements.clear();
    sqlite3_close(m_db);
}

PreferencesDatabase::Statement &PreferencesDatabase::statement(const char *sql)
{
    // The cache is keyed by SQL text, so each distinct string is prepared once and shared: two
    // uses of the same text must not overlap.
    const QByteArray key(sql);
    auto it = m_statements.find(key);
    if (it == m_statements.end())
        it = m_statements.insert(key, std::make_shared<Statement>(*this, sql));
    // The shared_ptr keeps the returned reference valid while later inserts grow the map.
    return **it;
}

void PreferencesDatabase::exec(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    // The message is freed unread; fail reads the connection's own error message instead.
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("a statement failed"));
}

void PreferencesDatabase::fail(int code, const QString &what)
{
    const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    // Masking keeps the primary code, e.g. SQLITE_CORRUPT_VTAB (267) & 0xFF gives SQLITE_CORRUPT
    // (11); a damaged or non-database file becomes PreferencesDamaged, anything else
    // PreferencesError.
    const int primary = code & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw PreferencesDamaged(QStringLiteral("%1 is damaged: %2").arg(m_path, reason));
    // An empty message falls back to the caller's description.
    throw PreferencesError(reason.isEmpty() ? what : reason);
}

PreferenceValues PreferencesDatabase::readValues()
{
    PreferenceValues out;
    StatementUse use(statement("SELECT key, kind, value FROM preferences"));
    while (use->step()) {
        sqlite3_stmt *row = use->get();
        const QString key = columnText(row, 0);
        // A kind number outside the enum falls to default and keeps its raw bytes as KeptJson.
        switch (StoredKind(sqlite3_column_int(row, 1))) {
        case StoredKind::text:
            out.insert(key, columnText(row, 2));
            break;
        case StoredKind::flag:
            // Flags are stored as 0 or 1; any non-zero value reads as true.
            out.insert(key, sqlite3_column_int64(row, 2) != 0);
            break;
        case StoredKind::integer:
            out.insert(key, qint64(sqlite3_column_int64(row, 2)));
            break;
        case StoredKind::real:
            out.insert(key, sqlite3_column_double(row, 2));
            break;
        case StoredKind::textList:
            // A text list that is not a JSON array of strings is logged and kept as raw bytes
            // rather than dropped.
            if (std::optional<QStringList> list = textListFrom(columnBytes(row, 2))) {
                out.insert(key, std::move(*list));
                break;
            }
            debugLog(QStringLiteral("Preferences: \"%1\" is not a list of texts; kept it as it is").arg(key));
            out.insert(key, KeptJson{columnBytes(row, 2)});
            break;
        default:
            out.insert(key, KeptJson{columnBytes(row, 2)});
            break;
        }
    }
    return out;
}

QStringList PreferencesDatabase::recordSetKeys()
{
    QStringList out;
    StatementUse use(statement("SELECT key FROM record_sets"));
    while (use->step())
        out.append(columnText(use->get(), 0));
    return out;
}

// All operations commit together or none do; on any exception the transaction is rolled back and
// the error rethrown.
void PreferencesDatabase::write(const std::vector<PreferencesOp> &ops)
{
    try {
        begin();
        for (const PreferencesOp &op : ops)
            apply(op);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void PreferencesDatabase::begin()
{
    exec("BEGIN IMMEDIATE");
}

void PreferencesDatabase::commit()
{
    exec("COMMIT");
}

void PreferencesDatabase::rollback()
{
    // Rolls back only while a transaction is open, e.g. not when BEGIN itself failed; its result
    // is ignored so the first error is the one thrown.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void PreferencesDatabase::apply(const PreferencesOp &op)
{
    // A local, so its buffer outlives the SQLITE_STATIC bindings below.
    const QByteArray key = op.key.toUtf8();
    switch (op.kind) {
    case PreferencesOp::Kind::set: {
        // Setting a plain value removes a record set under the same key, and a records op removes
        // the plain value, so a key holds one or the other.
        removeSet(op.key);
        StatementUse use(statement("INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)"));
        use->bindText(1, key);
        // Declared outside the visitor, so the text bound from it lives until run.
        QByteArray bytes;
        std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>) {
                    bytes = storedUtf8(v);
                    use->bind(2, qint64(StoredKind::text)).bindText(3, bytes);
                } else if constexpr (std::is_same_v<T, bool>) {
                    use->bind(2, qint64(StoredKind::flag)).bind(3, qint64(v ? 1 : 0));
                } else if constexpr (std::is_same_v<T, qint64>) {
                    use->bind(2, qint64(StoredKind::integer)).bind(3, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    use->bind(2, qint64(StoredKind::real)).bind(3, v);
                } else if constexpr (std::is_same_v<T, QStringList>) {
                    bytes = textListJson(v);
                    use->bind(2, qint64(StoredKind::textList)).bindText(3, bytes);
                } else {
                    // Any other alternative has a json member, stored as a blob with the kept
                    // kind.
                    use->bind(2, qint64(StoredKind::kept)).bind(3, v.json);
                }
            },
            op.value);
        use->run();
        break;
    }
    case PreferencesOp::Kind::remove: {
        StatementUse use(statement("DELETE FROM preferences WHERE key = ?1"));
        use->bindText(1, key).run();
        removeSet(op.key);
        break;
    }
    case PreferencesOp::Kind::records: {
        StatementUse use(statement("DELETE FROM preferences WHERE key = ?1")); // a set replaces a plain value
        use->bindText(1, key).run();
        applyRecord(op.key, op.record);
        break;
    }
    }
}

void PreferencesDatabase::applyRecord(const QString &key, const RecordChange::Op &op)
{
    using Kind = RecordChange::Op::Kind;
    // removeAll drops the whole set with its id; a later put makes a new set.
    if (op.kind == Kind::removeAll) {
        removeSet(key);
        return;
    }
    const QByteArray part = op.part.toUtf8();
    if (op.kind == Kind::remove) {
        // Removing from a missing set does nothing and creates no set.
        const std::optional<qint64> id = setId(key);
        if (!id)
            return;
        {
            StatementUse use(statement("DELETE FROM records WHERE set_id = ?1 AND part = ?2 AND position = ?3"));
            use->bind(1, *id).bindText(2, part).bind(3, op.position).run();
        }
        StatementUse use(statement("DELETE FROM record_members WHERE set_id = ?1 AND part = ?2 AND position = ?3"));
        use->bind(1, *id).bindText(2, part).bind(3, op.position).run();
        return;
    }

    const qint64 id = ensureSet(key);
    {
        const QByteArray text = op.text();
        StatementUse use(statement("INSERT OR REPLACE INTO records(set_id, part, position, value) VALUES(?1, ?2, ?3, ?4)"));
        use->bind(1, id).bindText(2, part).bind(3, op.position).bind(4, text).run();
    }
    // With no kept members, every stored member of the record is dropped before the new ones are
    // written.
    if (op.keptMembers.isEmpty()) {
        StatementUse use(statement("DELETE FROM record_members WHERE set_id = ?1 AND part = ?2 AND position = ?3"));
        use->bind(1, id).bindText(2, part).bind(3, op.position).run();
    } else {
        // Names not in keptMembers are collected first and deleted after the SELECT's scope has
        // reset it.
        QList<QByteArray> gone;
        {
            StatementUse use(
                statement("SELECT member FROM record_members WHERE set_id = ?1 AND part = ?2 AND position = ?3"));
            use->bind(1, id).bindText(2, part).bind(3, op.position);
            while (use->step()) {
                const QString member = columnText(use->get(), 0);
                if (!op.keptMembers.contains(member))
                    gone.append(member.toUtf8());
            }
        }
        for (const QByteArray &member : std::as_const(gone)) {
            StatementUse use(statement(
                "DELETE FROM record_members WHERE set_id = ?1 AND part = ?2 AND position = ?3 AND member = ?4"));
            use->bind(1, id).bindText(2, part).bind(3, op.position).bindText(4, member).run();
        }
    }
    // New members are written after pruning and replace any of the same name; e.g. kept {a},
    // stored {a, b}, new {c} leaves a and c.
    for (const RecordChange::Member &member : op.members) {
        const QByteArray name = member.name.toUtf8();
        const QByteArray text = member.text();
        StatementUse use(statement("INSERT OR REPLACE INTO record_members(set_id, part, position, member, value) "
                                   "VALUES(?1, ?2, ?3, ?4, ?5)"));
        use->bind(1, id).bindText(2, part).bind(3, op.position).bindText(4, name).bind(5, text).run();
    }
}

std::optional<qint64> PreferencesDatabase::setId(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    StatementUse use(statement("SELECT id FROM record_sets WHERE key = ?1"));
    use->bindText(1, utf8);
    if (!use->step())
        return std::nullopt;
    return sqlite3_column_int64(use->get(), 0);
}

qint64 PreferencesDatabase::ensureSet(const QString &key)
{
    if (const std::optional<qint64> id = setId(key))
        return *id;
    const QByteArray utf8 = key.toUtf8();
    StatementUse use(statement("INSERT INTO record_sets(key) VALUES(?1)"));
    use->bindText(1, utf8).run();
    // The new set's id is the rowid just inserted on this connection.
    return sqlite3_last_insert_rowid(m_db);
}

void PreferencesDatabase::removeSet(const QString &key)
{
    const std::optional<qint64> id = setId(key);
    if (!id)
        return;
    // The records and members of the set go before the set row itself.
    for (const char *sql : {"DELETE FROM records WHERE set_id = ?1", "DELETE FROM record_members WHERE set_id = ?1",
                            "DELETE FROM record_sets WHERE id = ?1"}) {
        StatementUse use(statement(sql));
        use->bind(1, *id).run();
    }
}

void PreferencesDatabase::readRecords(const QString &key, const std::vector<RecordChange::Op> &overlay,
                                      const MemberHandle &handle, const Visit &visit)
{
    // The stored rows, with the names of their members kept apart, in stored order.
    struct Row {
        QByteArray text;
        QMap<QString, std::optional<QByteArray>> members; // none: still in the database
    };
    const std::optional<qint64> id = setId(key);
    // Walks records and members as a merge: both queries are sorted by part then position, so
    // members are consumed in step with the rows.
    const auto forEachStored = [&](const std::function<void(const RowPlace &, Row)> &take) {
        if (!id)
            return;
        StatementUse rows(statement("SELECT part, position, value FROM records WHERE set_id = ?1 ORDER BY part, position"));
        StatementUse members(statement(
            "SELECT part, position, member FROM record_members WHERE set_id = ?1 ORDER BY part, position, member"));
        rows->bind(1, *id);
        members->bind(1, *id);
        bool memberAhead = members->step();
        while (rows->step()) {
            const RowPlace place{columnBytes(rows->get(), 0), sqlite3_column_int64(rows->get(), 1)};
            Row row{columnBytes(rows->get(), 2), {}};
            while (memberAhead) {
                const RowPlace at{columnBytes(members->get(), 0), sqlite3_column_int64(members->get(), 1)};
                // A member at a later place stops the inner loop and waits for its row; one at an
                // earlier place without a record row is skipped.
                if (place < at)
                    break;
                if (at == place)
                    row.members.insert(columnText(members->get(), 2), std::nullopt);
                memberAhead = members->step();
            }
            take(place, std::move(row));
        }
    };
    // Members held in memory from the overlay are handed on as they are; stored ones are obtained
    // through handle, which decides how to load them.
    const auto hand = [&](const RowPlace &place, const Row &row) {
        StoredRecord record;
        record.part = QString::fromUtf8(place.first);
        record.position = place.second;
        record.text = row.text;
        for (auto it = row.members.constBegin(); it != row.members.constEnd(); ++it) {
            record.members.append({it.key(), *it ? std::make_shared<const StoredMember>(**it)
                                                 : handle(record.part, record.position, it.key())});
        }
        visit(std::move(record));
    };

    if (overlay.empty()) {
        // The common case: nothing waits to be written, so rows go on as they are read.
        forEachStored(hand);
        return;
    }
    // The stored rows are gathered into a map keyed by part bytes and position, which compares
    // bytes like SQLite's default ORDER BY and so keeps the same order.
    std::map<RowPlace, Row> rows;
    forEachStored([&](const RowPlace &place, Row row) { rows.emplace(place, std::move(row)); });
    using Kind = RecordChange::Op::Kind;
    // Ops are replayed in order, as write would apply them; e.g. a put then a remove at the same
    // place leaves no row.
    for (const RecordChange::Op &op : overlay) {
        const RowPlace place{op.part.toUtf8(), op.position};
        switch (op.kind) {
        case Kind::removeAll:
            rows.clear();
            break;
        case Kind::remove:
            rows.erase(place);
            break;
        case Kind::put: {
            // operator[] makes an empty row at a new place; members not kept are dropped, then the
            // op's members are set with their values in memory.
            Row &row = rows[place];
            row.text = op.text();
            row.members.removeIf([&](const auto &member) { return !op.keptMembers.contains(member.key()); });
            for (const RecordChange::Member &member : op.members)
                row.members.insert(member.name, member.text());
            break;
        }
        }
    }
    for (const auto &[place, row] : rows)
        hand(place, row);
}

QByteArray PreferencesDatabase::readRecordsAsJson(const QString &key, const std::vector<RecordChange::Op> &overlay)
{
    // Builds one JSON object: each part is a key, a part whose first record sits at kValuePosition
    // becomes a single value, and any other part an array of its records in position order.
    QByteArray out = "{";
    QString part;
    bool first = true;
    bool inList = false;
    const MemberHandle handle = [&](const QString &p, qint64 position, const QString &member) {
        // Members kept apart are read one by one from the database while the JSON is built.
        return std::make_shared<const StoredMember>(readMember(key, p, position, member));
    };
    readRecords(key, overlay, handle, [&](StoredRecord record) {
        const bool value = record.position == RecordChange::kValuePosition;
        if (first || record.part != part) {
            if (inList)
                out += ']';
            if (!first)
                out += ',';
            first = false;
            part = record.part;
            out += json::dump(Json(ss(part)));
            out += ':';
            // Whether a part is a list is decided by its first record alone.
            inList = !value;
            if (inList)
                out += '[';
        } else {
            out += ',';
        }
        out += record.wholeText();
    });
    // Closes the last part's array; a set with no records gives {}.
    if (inList)
        out += ']';
    out += '}';
    return out;
}

QByteArray PreferencesDatabase::readMember(const QString &key, const QString &part, qint64 position,
                                           const QString &member)
{
    const QByteArray keyUtf8 = key.toUtf8();
    const QByteArray partUtf8 = part.toUtf8();
    const QByteArray memberUtf8 = member.toUtf8();
    // Looks the member up by the set's key through a join rather than by its id.
    StatementUse use(statement("SELECT m.value FROM record_members m JOIN record_sets s ON s.id = m.set_id "
                               "WHERE s.key = ?1 AND m.part = ?2 AND m.position = ?3 AND m.member = ?4"));
    use->bindText(1, keyUtf8).bindText(2, partUtf8).bind(3, position).bindText(4, memberUtf8);
    // Throws StoredDataError when the member has gone since its record was read.
    if (!use->step())
        throw StoredDataError(member.toStdString(), "a member kept apart is no longer stored", key.toStdString());
    return columnBytes(use->get(), 0);
}

// Syncs a folder so that a file newly made in it keeps its entry after a crash; does nothing off
// Unix.
void PreferencesDatabase::syncFolder([[maybe_unused]] const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw PreferencesError(QStringLiteral("could not open the folder %1 to sync it: %2")
                                   .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    const int result = ::fsync(fd);
    // errno is saved before close can change it.
    const int error = errno;
    ::close(fd);
    // EINVAL is tolerated: some file systems cannot sync a folder.
    if (result != 0 && error != EINVAL)
        throw PreferencesError(
            QStringLiteral("could not sync the folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(error))));
#endif
}

} // namespace ostrel
