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
// then waits for the write that holds the change: all changes of one event-loop turn go to
// disk in one atomic write (a crash mid-write leaves the previous file whole). A write that
// fails fails every call waiting on it with the reason; memory keeps the new values and
// the next write tries again.

#include "app/core/stored_data_error.h"

#include <QCoroTask>
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <coroutine>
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

// Opening the store or writing its file failed; the text says which file and why.
class PreferencesError : public std::runtime_error {
public:
    explicit PreferencesError(const QString &message);
};

class PreferencesStore : public std::enable_shared_from_this<PreferencesStore> {
    struct PassKey {};

public:
    static inline const QString fileName = QStringLiteral("preferences.json");

    // The store of the file in the folder (see above for the default). Really suspends.
    // Every open of the same file while a store of it is alive gives that same store.
    // Fails with PreferencesError when the folder cannot be made or the file cannot be read.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open(QString folder = {});
    // The folder used when `open` is given none.
    static QString defaultFolder();

    PreferencesStore(PassKey, QString filePath);
    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    const QString &filePath() const { return m_filePath; }

    // Absent keys give std::nullopt; a key of another type throws PreferencesTypeError.
    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    bool containsKey(const QString &key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }

    // Each completes once a write holding the change is on disk, or fails with
    // PreferencesError when that write failed. A key may change its type.
    QCoro::Task<> setString(QString key, QString value);
    // The same for a text already encoded as UTF-8 (large JSON texts): nothing is converted
    // until the value is read back as a QString.
    QCoro::Task<> setUtf8String(QString key, QByteArray utf8);
    QCoro::Task<> setBool(QString key, bool value);
    QCoro::Task<> setInt(QString key, qint64 value);
    // Throws std::invalid_argument at once for NaN and infinities, which JSON cannot hold.
    QCoro::Task<> setDouble(QString key, double value);
    QCoro::Task<> setStringList(QString key, QStringList value);
    QCoro::Task<> remove(QString key);

    // How many times the file has been written; lets tests see that writes coalesce.
    int writeCount() const { return m_writeCount; }

private:
    struct Utf8Text {
        QByteArray bytes;
    };
    using Value = std::variant<QString, bool, qint64, double, QStringList, Utf8Text>;

    // The calls waiting for one write, and its outcome once it has run.
    struct WriteBatch {
        bool done = false;
        QString error;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct BatchAwaiter {
        std::shared_ptr<WriteBatch> batch;
        bool await_ready() const noexcept { return batch->done; }
        void await_suspend(std::coroutine_handle<> handle) { batch->waiters.push_back(handle); }
        QString await_resume() const { return batch->error; }
    };

    void load();
    QCoro::Task<> change(QString key, std::optional<Value> value);
    std::shared_ptr<WriteBatch> scheduleWrite();
    void writeNow();
    static QByteArray encode(const Value &value);
    template <class T>
    std::optional<T> get(const QString &key, const char *expected) const;

    QString m_filePath;
    QMap<QString, Value> m_values;
    QHash<QString, QByteArray> m_encoded; // JSON form of each value, made again only after a change
    std::shared_ptr<WriteBatch> m_pending; // the write scheduled for the next turn, if any
    int m_writeCount = 0;
};

} // namespace ostrel
