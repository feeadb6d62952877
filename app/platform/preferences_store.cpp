#include "app/platform/preferences_store.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/core/json.h"
#include "app/platform/preferences_database.h"
#include "app/platform/preferences_migration.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ostrel {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Runs `work` on the UI thread's event loop, from any thread; dropped once the application has
// ended, when there is no one left to tell.
void postToUi(std::function<void()> work)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

// Moves an unreadable file out of the way under a name that is not taken yet; empty when it
// could not be moved.
QString keepFileAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 1000; ++n) {
        QString target = path + QStringLiteral(".invalid-") + stamp;
        if (n > 0)
            target += QStringLiteral("-%1").arg(n);
        if (QFileInfo::exists(target))
            continue;
        return QFile::rename(path, target) ? target : QString();
    }
    return {};
}

// A file's bytes reach the disk.
void syncFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw PreferencesError(QStringLiteral("could not open %1 to sync it: %2").arg(path, file.errorString()));
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        throw PreferencesError(QStringLiteral("could not sync %1").arg(path));
#endif
}

// An empty file its owner alone may read, for the database to grow in: the files the database
// makes beside it take its permissions.
void makePrivateFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PreferencesError(QStringLiteral("Could not create %1: %2").arg(path, file.errorString()));
    file.setPermissions(kOwnerOnlyFile);
}

// Stores alive now, by file path, so every opener of one folder shares one store.
struct OpenStore {
    std::weak_ptr<PreferencesStore> store;
    Completion<QString> opened; // empty, or why it could not be opened
};

QHash<QString, OpenStore> &openStores()
{
    static QHash<QString, OpenStore> stores;
    return stores;
}

QString preferenceKindName(const PreferenceValue &value)
{
    static const char *const names[] = {"a text",      "a boolean", "an integer", "a floating number",
                                        "a text list", "a value of a kind the store does not hold"};
    return QString::fromLatin1(names[value.index()]);
}

} // namespace

PreferencesTypeError::PreferencesTypeError(const QString &key, const QString &expected, const QString &actual)
    : StoredDataError(key.toStdString(),
                      QStringLiteral("Preference \"%1\" holds %2, not %3").arg(key, actual, expected).toStdString())
{
}

PreferencesError::PreferencesError(const QString &message) : std::runtime_error(message.toStdString()) {}

// What opening found.
struct PreferencesStore::Opened {
    PreferenceValues values;
    QStringList recordKeys;
    QString keptAside;
    QString error; // why it could not be opened; empty when it was
};

// The store's own thread: it opens the database, makes it from the legacy file when there is
// none, and runs every write and every read of a record set, one job at a time, in order.
class PreferencesStore::Worker {
public:
    explicit Worker(QString path) : m_path(std::move(path)), m_thread([this] { run(); }) {}
    ~Worker()
    {
        post({}); // the end, after every job already asked for
        m_thread.join();
    }

    void post(std::function<void()> job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

    // Returns once every job posted so far has run.
    void waitIdle()
    {
        std::promise<void> done;
        std::future<void> ran = done.get_future();
        post([&done] { done.set_value(); });
        ran.wait();
    }

    // On the thread from here on.
    Opened open()
    {
        Opened out;
        try {
            const QFileInfo info(m_path);
            QFile::setPermissions(info.absolutePath(), kOwnerOnlyFolder);
            m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
            // Only a writer that is no longer running loses the lock, however long it has held it.
            m_lock->setStaleLockTime(0);
            if (m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError) {
                out.keptAside = makeWritable();
                out.values = m_db->readValues();
                out.recordKeys = m_db->recordSetKeys();
            } else if (QFileInfo::exists(m_path)) {
                // Another running Ostrel writes it: read what it holds, write nothing.
                m_readDb = std::make_unique<PreferencesDatabase>(m_path, PreferencesDatabase::Access::read);
                out.values = m_readDb->readValues();
                out.recordKeys = m_readDb->recordSetKeys();
            }
        } catch (const std::exception &e) {
            out.error = QString::fromUtf8(e.what());
        }
        return out;
    }

    // Writes the changes, after those of earlier writes that failed; throws when it cannot.
    void write(const std::vector<PreferencesOp> &ops)
    {
        if (!m_db) {
            if (QString holder = lockHeldElsewhere(); !holder.isEmpty())
                throw PreferencesError(holder);
            makeWritable();
        }
        if (m_failed.empty()) {
            try {
                m_db->write(ops);
            } catch (...) {
                m_failed = ops;
                throw;
            }
            return;
        }
        m_failed.insert(m_failed.end(), ops.begin(), ops.end());
        m_db->write(m_failed);
        m_failed.clear();
    }

    // The connection to read through; none when nothing is stored and another process holds
    // the lock.
    PreferencesDatabase *readable() const { return m_db ? m_db.get() : m_readDb.get(); }

private:
    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            if (!job)
                break;
            job();
        }
        // The files are let go on this thread, which used them.
        m_db.reset();
        m_readDb.reset();
        m_lock.reset();
    }

    // Why another process keeps this one from writing, or empty when nothing does.
    QString lockHeldElsewhere()
    {
        if (m_lock->isLocked() || m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError)
            return {}; // ours, or no lock to be had (a read-only folder): the write tells why it fails
        qint64 pid = 0;
        QString host;
        QString app;
        if (m_lock->getLockInfo(&pid, &host, &app) && pid == QCoreApplication::applicationPid())
            return {};
        return pid > 0 ? QStringLiteral("another running Ostrel (process %1) is using this file").arg(pid)
                       : QStringLiteral("another running Ostrel is using this file");
    }

    // With the lock held: clears what killed writes left, makes the database from the legacy
    // file when there is none, and opens it for writing. Gives where a file that could not be
    // read was kept aside.
    QString makeWritable()
    {
        removeLeftovers();
        m_readDb.reset();
        QString keptAside;
        const QString legacy = QFileInfo(m_path).absoluteDir().filePath(legacyFileName);
        if (QFileInfo(legacy).isFile()) {
            if (QFileInfo::exists(m_path))
                setMigratedAside(legacy); // a migration that ended before its last step
            else
                keptAside = migrate(legacy);
        }
        for (const QString &file : {m_path, m_path + QStringLiteral("-wal"), m_path + QStringLiteral("-shm")}) {
            if (QFileInfo::exists(file))
                QFile::setPermissions(file, kOwnerOnlyFile);
        }
        try {
            makePrivateFile(m_path);
            m_db = std::make_unique<PreferencesDatabase>(m_path, PreferencesDatabase::Access::write);
            m_db->readValues(); // damage deep in the file shows here
        } catch (const PreferencesDamaged &e) {
            m_db.reset();
            keptAside = keepDamagedAside(QString::fromUtf8(e.what()));
            makePrivateFile(m_path);
            m_db = std::make_unique<PreferencesDatabase>(m_path, PreferencesDatabase::Access::write);
        }
        return keptAside;
    }

    QString keepDamagedAside(const QString &reason)
    {
        const QString aside = keepFileAside(m_path);
        if (aside.isEmpty())
            throw PreferencesError(QStringLiteral("%1, and it could not be kept aside").arg(reason));
        QFile::rename(m_path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
        QFile::remove(m_path + QStringLiteral("-shm"));
        PreferencesDatabase::syncFolder(QFileInfo(m_path).absolutePath());
        debugLog(QStringLiteral("Preferences: %1; kept it as %2 and started empty").arg(reason, aside));
        return aside;
    }

    // Makes the database from the legacy file; gives where that file was kept aside when it could
    // not be read.
    QString migrate(const QString &legacyPath)
    {
        const LegacyPreferences legacy(legacyPath);
        if (!legacy.damage().isEmpty()) {
            // Never write over the only copy of the user's data: keep it aside, start empty.
            const QString aside = keepFileAside(legacyPath);
            if (aside.isEmpty())
                throw PreferencesError(
                    QStringLiteral("The preferences file %1 is not valid JSON and could not be kept aside").arg(legacyPath));
            debugLog(QStringLiteral("Preferences: %1 is not valid JSON (%2); kept it as %3 and started empty")
                         .arg(legacyPath, legacy.damage(), aside));
            return aside;
        }
        const QString made = m_path + QStringLiteral(".new");
        QFile::remove(made);
        makePrivateFile(made);
        {
            PreferencesDatabase fill(made, PreferencesDatabase::Access::fill);
            fill.begin();
            legacy.replay(recordSetPrefix, [&fill](const PreferencesOp &op) { fill.apply(op); });
            fill.commit();
        }
        syncFile(made);
        if (!QFile::rename(made, m_path))
            throw PreferencesError(QStringLiteral("Could not rename %1 to %2").arg(made, m_path));
        const QString folder = QFileInfo(m_path).absolutePath();
        PreferencesDatabase::syncFolder(folder);
        setMigratedAside(legacyPath);
        return {};
    }

    void setMigratedAside(const QString &legacyPath)
    {
        QString target = legacyPath + QStringLiteral(".migrated");
        for (int n = 1; QFileInfo::exists(target); ++n)
            target = legacyPath + QStringLiteral(".migrated-%1").arg(n);
        if (!QFile::rename(legacyPath, target))
            throw PreferencesError(QStringLiteral("Could not rename %1 to %2").arg(legacyPath, target));
        PreferencesDatabase::syncFolder(QFileInfo(m_path).absolutePath());
    }

    // What a killed write left behind: a half-made database, and the copies earlier versions
    // named after their file, a dot and six letters. Nothing else.
    void removeLeftovers()
    {
        const QFileInfo info(m_path);
        QDir folder = info.absoluteDir();
        static const QRegularExpression copy(QStringLiteral("^") + QRegularExpression::escape(legacyFileName) +
                                             QStringLiteral("\\.[A-Za-z0-9]{6}$"));
        const QString made = info.fileName() + QStringLiteral(".new");
        const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            if (name != made && !copy.match(name).hasMatch())
                continue;
            if (folder.remove(name))
                debugLog(QStringLiteral("Preferences: removed %1, a copy left by a write that was cut off").arg(name));
        }
    }

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<PreferencesDatabase> m_db;     // once the lock is ours: reads and writes
    std::unique_ptr<PreferencesDatabase> m_readDb; // while another process holds the lock
    std::vector<PreferencesOp> m_failed;            // changes of writes that failed, in order
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::thread m_thread; // last: it starts once everything above is made
};

// A connection for reads outside the store's thread: members kept apart, read when first used,
// and record sets read whole. One read at a time.
class PreferencesStore::Reader {
public:
    explicit Reader(QString path) : m_path(std::move(path)) {}

    template <class Work>
    auto with(Work work)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_db)
            m_db = std::make_unique<PreferencesDatabase>(m_path, PreferencesDatabase::Access::read);
        return work(*m_db);
    }

private:
    QString m_path;
    std::mutex m_mutex;
    std::unique_ptr<PreferencesDatabase> m_db;
};

// The handles of members kept apart that are still alive and not read, by where they are stored,
// so that each is read just before a change replaces or removes what it stands for.
class PreferencesStore::Members {
public:
    std::shared_ptr<const StoredMember> make(std::weak_ptr<Reader> reader, const QString &key, const QString &part,
                                             qint64 position, const QString &member)
    {
        auto handle = std::make_shared<const StoredMember>([reader, key, part, position, member] {
            const std::shared_ptr<Reader> open = reader.lock();
            if (!open)
                throw StoredDataError(member.toStdString(), "the preferences store is closed", key.toStdString());
            return open->with([&](PreferencesDatabase &db) { return db.readMember(key, part, position, member); });
        });
        const std::lock_guard lock(m_mutex);
        auto &handles = m_live[key][rowOf(part, position)][member];
        handles.removeIf([](const std::weak_ptr<const StoredMember> &h) { return h.expired(); });
        handles.append(handle);
        if (++m_made % 4096 == 0)
            sweep();
        return handle;
    }

    // Before a change of the row: its members other than `kept`.
    void keepRow(const QString &key, const QString &part, qint64 position, const QStringList &kept = {})
    {
        QList<std::shared_ptr<const StoredMember>> alive;
        {
            const std::lock_guard lock(m_mutex);
            const auto set = m_live.find(key);
            if (set == m_live.end())
                return;
            const auto row = set->find(rowOf(part, position));
            if (row == set->end())
                return;
            for (auto it = row->begin(); it != row->end();) {
                if (kept.contains(it.key())) {
                    ++it;
                    continue;
                }
                take(*it, alive);
                it = row->erase(it);
            }
        }
        for (const auto &handle : std::as_const(alive))
            handle->keep();
    }

    // Before the set goes, or the store.
    void keepSet(const QString &key)
    {
        QList<std::shared_ptr<const StoredMember>> alive;
        {
            const std::lock_guard lock(m_mutex);
            const auto set = m_live.find(key);
            if (set == m_live.end())
                return;
            for (const auto &row : std::as_const(*set)) {
                for (const auto &handles : row)
                    take(handles, alive);
            }
            m_live.erase(set);
        }
        for (const auto &handle : std::as_const(alive))
            handle->keep();
    }

    void keepAll()
    {
        QStringList keys;
        {
            const std::lock_guard lock(m_mutex);
            keys = m_live.keys();
        }
        for (const QString &key : std::as_const(keys))
            keepSet(key);
    }

private:
    using Handles = QList<std::weak_ptr<const StoredMember>>;

    static QString rowOf(const QString &part, qint64 position) { return part + u'\x1f' + QString::number(position); }
    static void take(const Handles &handles, QList<std::shared_ptr<const StoredMember>> &alive)
    {
        for (const auto &weak : handles) {
            if (auto handle = weak.lock())
                alive.append(std::move(handle));
        }
    }
    // Forgets handles that have gone.
    void sweep()
    {
        for (auto set = m_live.begin(); set != m_live.end();) {
            for (auto row = set->begin(); row != set->end();) {
                for (auto member = row->begin(); member != row->end();) {
                    member->removeIf([](const std::weak_ptr<const StoredMember> &h) { return h.expired(); });
                    member = member->isEmpty() ? row->erase(member) : std::next(member);
                }
                row = row->isEmpty() ? set->erase(row) : std::next(row);
            }
            set = set->isEmpty() ? m_live.erase(set) : std::next(set);
        }
    }

    std::mutex m_mutex;
    QHash<QString, QHash<QString, QHash<QString, Handles>>> m_live; // key, row, member
    quint64 m_made = 0;
};

PreferencesStore::PreferencesStore(PassKey, QString filePath)
    : m_path(std::move(filePath)), m_worker(std::make_shared<Worker>(m_path)), m_reader(std::make_shared<Reader>(m_path)),
      m_members(std::make_shared<Members>())
{
}

PreferencesStore::~PreferencesStore()
{
    // A change dropped without waiting still reaches the disk: the store's thread ends only after
    // every write asked for.
    if (m_pending)
        send(std::exchange(m_pending, nullptr));
    // Handles of members still in use get their text while it can still be read.
    m_members->keepAll();
    m_worker.reset();
}

QString PreferencesStore::defaultFolder()
{
    const QString override = qEnvironmentVariable("OSTREL_PREFS_DIR");
    if (!override.isEmpty())
        return override;
    QString base;
#ifdef Q_OS_WIN
    base = qEnvironmentVariable("APPDATA"); // the roaming folder
#endif
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Ostrel/Ostrel"));
}

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open(QString folder)
{
    if (folder.isEmpty())
        folder = defaultFolder();

    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw PreferencesError(QStringLiteral("Could not create the preferences folder %1").arg(folder));
    const QString path = QDir(dir.canonicalPath()).filePath(fileName);
    if (QFileInfo(path).isDir())
        throw PreferencesError(QStringLiteral("Could not open %1: it is a folder").arg(path));

    // From here to the first wait nothing suspends, so two openers of one folder share one store.
    auto &stores = openStores();
    stores.removeIf([](const auto &entry) { return entry.value().store.expired(); });
    if (const auto found = stores.constFind(path); found != stores.constEnd()) {
        std::shared_ptr<PreferencesStore> existing = found->store.lock();
        const Completion<QString> opened = found->opened;
        if (opened.isCompleted())
            co_await nextTurn(); // opening always suspends
        const QString error = co_await opened;
        if (!error.isEmpty())
            throw PreferencesError(error);
        co_return existing;
    }
    // Changes made while the application quits are written as it is destroyed.
    static const bool writesAtExit = (qAddPostRoutine(&PreferencesStore::writeEveryPendingNow), true);
    Q_UNUSED(writesAtExit);

    auto store = std::make_shared<PreferencesStore>(PassKey{}, path);
    Completion<QString> opened;
    stores.insert(path, OpenStore{store, opened});
    Completion<std::shared_ptr<Opened>> read;
    store->m_worker->post([worker = store->m_worker.get(), read]() mutable {
        auto result = std::make_shared<Opened>(worker->open());
        postToUi([read, result]() mutable { read.complete(result); });
    });
    const std::shared_ptr<Opened> result = co_await read;
    if (!result->error.isEmpty()) {
        openStores().remove(path);
        opened.complete(result->error);
        throw PreferencesError(result->error);
    }
    store->m_values = std::move(result->values);
    store->m_recordKeys = QSet<QString>(result->recordKeys.begin(), result->recordKeys.end());
    store->m_keptAside = result->keptAside;
    opened.complete(QString());
    co_return store;
}

template <class T>
std::optional<T> PreferencesStore::get(const QString &key, const char *expected) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) {
        if (m_recordKeys.contains(key))
            throw PreferencesTypeError(key, QString::fromLatin1(expected), QStringLiteral("a record set"));
        return std::nullopt;
    }
    if (const T *value = std::get_if<T>(&*it))
        return *value;
    throw PreferencesTypeError(key, QString::fromLatin1(expected), preferenceKindName(*it));
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    if (m_recordKeys.contains(key)) {
        const std::optional<QByteArray> text = recordsAsJson(key);
        return text ? std::optional<QString>(QString::fromUtf8(*text)) : std::nullopt;
    }
    return get<QString>(key, "a text");
}
std::optional<bool> PreferencesStore::getBool(const QString &key) const { return get<bool>(key, "a boolean"); }
std::optional<qint64> PreferencesStore::getInt(const QString &key) const { return get<qint64>(key, "an integer"); }
std::optional<double> PreferencesStore::getDouble(const QString &key) const
{
    return get<double>(key, "a floating number");
}
std::optional<QStringList> PreferencesStore::getStringList(const QString &key) const
{
    return get<QStringList>(key, "a text list");
}

bool PreferencesStore::containsKey(const QString &key) const
{
    if (m_recordKeys.contains(key))
        return true;
    const auto it = m_values.constFind(key);
    return it != m_values.constEnd() && !std::holds_alternative<KeptJson>(*it);
}

QStringList PreferencesStore::keys() const
{
    QStringList out(m_recordKeys.begin(), m_recordKeys.end());
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        if (!std::holds_alternative<KeptJson>(*it))
            out.append(it.key());
    }
    out.sort();
    return out;
}

std::optional<QByteArray> PreferencesStore::storedJson(const QString &key) const
{
    if (m_recordKeys.contains(key))
        return recordsAsJson(key);
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return std::visit(
        [](const auto &v) -> QByteArray {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, KeptJson>) {
                return v.json;
            } else if constexpr (std::is_same_v<T, QString>) {
                return json::dump(Json(ss(v)));
            } else if constexpr (std::is_same_v<T, QStringList>) {
                Json list = Json::array();
                for (const QString &item : v)
                    list.push_back(ss(item));
                return json::dump(list);
            } else {
                return json::dump(Json(v));
            }
        },
        *it);
}

std::optional<QByteArray> PreferencesStore::recordsAsJson(const QString &key) const
{
    if (!m_recordKeys.contains(key))
        return std::nullopt;
    const std::vector<RecordChange::Op> overlay = unwritten(key);
    return m_reader->with([&](PreferencesDatabase &db) { return db.readRecordsAsJson(key, overlay); });
}

QCoro::Task<> PreferencesStore::setString(QString key, QString value)
{
    return changeValue(std::move(key), PreferenceValue(std::move(value)));
}
QCoro::Task<> PreferencesStore::setBool(QString key, bool value)
{
    return changeValue(std::move(key), PreferenceValue(value));
}
QCoro::Task<> PreferencesStore::setInt(QString key, qint64 value)
{
    return changeValue(std::move(key), PreferenceValue(value));
}
QCoro::Task<> PreferencesStore::setStringList(QString key, QStringList value)
{
    return changeValue(std::move(key), PreferenceValue(std::move(value)));
}
QCoro::Task<> PreferencesStore::remove(QString key) { return changeValue(std::move(key), std::nullopt); }

QCoro::Task<> PreferencesStore::setDouble(QString key, double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Preference \"" + key.toStdString() + "\": JSON cannot hold NaN or infinity");
    return changeValue(std::move(key), PreferenceValue(value));
}

QCoro::Task<> PreferencesStore::changeValue(QString key, std::optional<PreferenceValue> value)
{
    // Memory changes before the first suspension, so calls apply in call order.
    PreferencesOp op;
    op.key = key;
    m_members->keepSet(key); // a record set under the key goes
    m_recordKeys.remove(key);
    if (value) {
        op.kind = PreferencesOp::Kind::set;
        op.value = *value;
        m_values.insert(key, std::move(*value));
    } else {
        op.kind = PreferencesOp::Kind::remove;
        m_values.remove(key);
    }
    // Awaited by name and never throwing: g++ 12 destroys a temporary awaiter twice when its
    // await_resume throws (measured with AddressSanitizer).
    const Completion<QString> written = queue(std::move(op));
    const QString error = co_await written;
    if (!error.isEmpty())
        throw PreferencesError(error);
}

QCoro::Task<> PreferencesStore::changeRecords(QString key, RecordChange change)
{
    const Completion<QString> written = changeRecordsNoWait(std::move(key), std::move(change));
    const QString error = co_await written;
    if (!error.isEmpty())
        throw PreferencesError(error);
}

Completion<QString> PreferencesStore::changeRecordsNoWait(QString key, RecordChange change)
{
    if (change.isEmpty()) {
        // Nothing to write: done once what was asked before is on disk.
        if (m_pending)
            return m_pending->done;
        if (!m_inFlight.empty())
            return m_inFlight.back()->done;
        Completion<QString> done;
        done.complete(QString());
        return done;
    }
    m_values.remove(key); // a value under the key goes
    using Kind = RecordChange::Op::Kind;
    Completion<QString> written;
    for (const RecordChange::Op &record : change.ops()) {
        // Members still read from disk are read before the change replaces them.
        switch (record.kind) {
        case Kind::removeAll:
            m_members->keepSet(key);
            m_recordKeys.remove(key);
            break;
        case Kind::remove:
            m_members->keepRow(key, record.part, record.position);
            break;
        case Kind::put:
            m_members->keepRow(key, record.part, record.position, record.keptMembers);
            m_recordKeys.insert(key);
            break;
        }
        PreferencesOp op;
        op.kind = PreferencesOp::Kind::records;
        op.key = key;
        op.record = record;
        written = queue(std::move(op));
    }
    return written;
}

QCoro::Task<> PreferencesStore::readRecords(QString key, std::function<void(StoredRecord)> visit)
{
    const std::vector<RecordChange::Op> overlay = unwritten(key);
    Completion<std::exception_ptr> read;
    const std::weak_ptr<Reader> reader = m_reader;
    m_worker->post([worker = m_worker.get(), members = m_members, reader, key, overlay, visit, read]() mutable {
        std::exception_ptr failure;
        try {
            if (PreferencesDatabase *db = worker->readable()) {
                const PreferencesDatabase::MemberHandle handle = [&](const QString &part, qint64 position,
                                                                     const QString &member) {
                    return members->make(reader, key, part, position, member);
                };
                db->readRecords(key, overlay, handle, visit);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        postToUi([read, failure]() mutable { read.complete(failure); });
    });
    const std::exception_ptr failure = co_await read;
    if (failure)
        std::rethrow_exception(failure);
}

std::vector<RecordChange::Op> PreferencesStore::unwritten(const QString &key) const
{
    std::vector<RecordChange::Op> out;
    const auto add = [&](const std::vector<PreferencesOp> &ops) {
        for (const PreferencesOp &op : ops) {
            if (op.key != key)
                continue;
            if (op.kind == PreferencesOp::Kind::records) {
                out.push_back(op.record);
            } else {
                RecordChange::Op gone;
                gone.kind = RecordChange::Op::Kind::removeAll;
                out.push_back(std::move(gone));
            }
        }
    };
    add(m_failed);
    for (const auto &batch : m_inFlight)
        add(batch->ops);
    if (m_pending)
        add(m_pending->ops);
    return out;
}

Completion<QString> PreferencesStore::queue(PreferencesOp op)
{
    if (!m_pending) {
        m_pending = std::make_shared<Batch>();
        if (m_inFlight.empty())
            startWriteSoon();
    }
    m_pending->ops.push_back(std::move(op));
    return m_pending->done;
}

void PreferencesStore::startWriteSoon()
{
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    // The timer holds the store, so a write asked for happens even when every other holder has
    // let go. Waiting for the next turn gathers every change of this one.
    QTimer::singleShot(0, [self = shared_from_this()] {
        self->m_startScheduled = false;
        self->startWrite();
    });
}

void PreferencesStore::startWrite()
{
    if (!m_inFlight.empty() || !m_pending)
        return;
    send(std::exchange(m_pending, nullptr));
}

void PreferencesStore::send(std::shared_ptr<Batch> batch)
{
    m_inFlight.push_back(batch);
    const std::weak_ptr<PreferencesStore> self = weak_from_this();
    m_worker->post([worker = m_worker.get(), batch, self] {
        QString error;
        try {
            worker->write(batch->ops);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        postToUi([self, batch, error] {
            if (const std::shared_ptr<PreferencesStore> store = self.lock())
                store->finishWrite(batch, error);
            else
                batch->done.complete(error);
        });
    });
}

void PreferencesStore::finishWrite(const std::shared_ptr<Batch> &batch, QString error)
{
    std::erase(m_inFlight, batch);
    if (error.isEmpty()) {
        ++m_writeCount;
        m_failed.clear(); // the store's thread wrote them with this batch
    } else {
        m_failed.insert(m_failed.end(), batch->ops.begin(), batch->ops.end());
        error = QStringLiteral("Could not save preferences to %1: %2").arg(m_path, error);
    }
    // The waiters resume on a later turn; changes they make then join the next write.
    batch->done.complete(error);
    if (m_pending && m_inFlight.empty())
        startWriteSoon();
}

void PreferencesStore::writePendingNow(bool resumeWaiters)
{
    if (m_pending)
        send(std::exchange(m_pending, nullptr));
    m_worker->waitIdle();
    if (!resumeWaiters)
        return;
    // The outcomes, and then the resumes they queue, are posted to the application object:
    // deliver them now, since the caller asked to see the outcome.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

void PreferencesStore::writeEveryPendingNow()
{
    for (const OpenStore &entry : std::as_const(openStores())) {
        if (const std::shared_ptr<PreferencesStore> store = entry.store.lock())
            store->writePendingNow(false);
    }
}

} // namespace ostrel
