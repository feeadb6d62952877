#include "app/platform/preferences_store.h"

#include "app/core/async.h"
#include "app/core/json.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <future>

namespace ostrel {

namespace {

// Stores alive now, by file path, so every opener of one file shares one store.
QHash<QString, std::weak_ptr<PreferencesStore>> &openStores()
{
    static QHash<QString, std::weak_ptr<PreferencesStore>> stores;
    return stores;
}

template <class Variant>
QString kindName(const Variant &value)
{
    static const char *const names[] = {"a text",      "a boolean", "an integer",
                                        "a floating number", "a text list", "a text",
                                        "a value of a kind the store does not hold"};
    return QString::fromLatin1(names[value.index()]);
}

// Reads started ahead of their open, by file path.
QHash<QString, std::shared_future<PreferenceValues>> &prefetchedReads()
{
    static QHash<QString, std::shared_future<PreferenceValues>> reads;
    return reads;
}

} // namespace

PreferencesTypeError::PreferencesTypeError(const QString &key, const QString &expected, const QString &actual)
    : StoredDataError(key.toStdString(),
                      QStringLiteral("Preference \"%1\" holds %2, not %3").arg(key, actual, expected).toStdString())
{
}

PreferencesStore::PreferencesStore(PassKey, QString filePath)
    : m_file(std::make_shared<PreferencesFile>(std::move(filePath)))
{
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

void PreferencesStore::prefetch(const QString &folder, std::function<void(const PreferenceValues &)> alsoThere)
{
    const QString canonical = QDir(folder).canonicalPath();
    if (canonical.isEmpty())
        return;
    const QString path = QDir(canonical).filePath(fileName);
    if (prefetchedReads().contains(path))
        return;
    auto promise = std::make_shared<std::promise<PreferenceValues>>();
    prefetchedReads().insert(path, promise->get_future().share());
    QThreadPool::globalInstance()->start([path, promise, alsoThere = std::move(alsoThere)] {
        try {
            PreferenceValues values = PreferencesFile(path).read();
            if (alsoThere) {
                try {
                    alsoThere(values);
                } catch (...) {
                    // Only a head start: whoever uses the values reads them again and reports.
                }
            }
            promise->set_value(std::move(values));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
}

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open(QString folder)
{
    if (folder.isEmpty())
        folder = defaultFolder();
    co_await nextTurn();

    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw PreferencesError(QStringLiteral("Could not create the preferences folder %1").arg(folder));
    const QString path = QDir(dir.canonicalPath()).filePath(fileName);

    // From here on nothing suspends, so two openers of one file cannot both load it.
    auto &stores = openStores();
    stores.removeIf([](const auto &entry) { return entry.value().expired(); });
    if (auto existing = stores.value(path).lock())
        co_return existing;
    // Changes made while the application quits are written as it is destroyed.
    static const bool writesAtExit = (qAddPostRoutine(&PreferencesStore::writeEveryPendingNow), true);
    Q_UNUSED(writesAtExit);
    auto store = std::make_shared<PreferencesStore>(PassKey{}, path);
    store->m_file->restrictAccess();
    if (auto prefetched = prefetchedReads().take(path); prefetched.valid())
        store->m_values = prefetched.get(); // waits for the rest of it, if any
    else
        store->m_values = store->m_file->read();
    store->m_file->removeLeftovers();
    stores.insert(path, store);
    co_return store;
}

template <class T>
std::optional<T> PreferencesStore::get(const QString &key, const char *expected) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    if (const T *value = std::get_if<T>(&*it))
        return *value;
    throw PreferencesTypeError(key, QString::fromLatin1(expected), kindName(*it));
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it != m_values.constEnd()) {
        if (const Utf8Text *utf8 = std::get_if<Utf8Text>(&*it))
            return QString::fromUtf8(utf8->joined());
    }
    return get<QString>(key, "a text");
}
std::optional<QByteArray> PreferencesStore::getUtf8(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it != m_values.constEnd()) {
        if (const Utf8Text *utf8 = std::get_if<Utf8Text>(&*it))
            return utf8->joined();
    }
    if (std::optional<QString> text = get<QString>(key, "a text"))
        return text->toUtf8();
    return std::nullopt;
}
std::optional<TextPieces> PreferencesStore::getUtf8Pieces(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it != m_values.constEnd()) {
        if (const Utf8Text *utf8 = std::get_if<Utf8Text>(&*it))
            return utf8->pieces;
    }
    if (std::optional<QString> text = get<QString>(key, "a text"))
        return TextPieces(text->toUtf8());
    return std::nullopt;
}

bool PreferencesStore::containsKey(const QString &key) const
{
    const auto it = m_values.constFind(key);
    return it != m_values.constEnd() && !std::holds_alternative<KeptJson>(*it);
}

QStringList PreferencesStore::keys() const
{
    QStringList out;
    out.reserve(m_values.size());
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        if (!std::holds_alternative<KeptJson>(*it))
            out.append(it.key());
    }
    return out;
}

std::optional<QByteArray> PreferencesStore::storedJson(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return std::visit(
        [](const auto &v) -> QByteArray {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, KeptJson>) {
                return v.json;
            } else if constexpr (std::is_same_v<T, Utf8Text>) {
                return json::dump(Json(ss(QString::fromUtf8(v.joined()))));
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

QCoro::Task<> PreferencesStore::setString(QString key, QString value) { return change(std::move(key), Value(std::move(value))); }
QCoro::Task<> PreferencesStore::setUtf8String(QString key, QByteArray utf8)
{
    return change(std::move(key), Value(Utf8Text{TextPieces(std::move(utf8))}));
}
QCoro::Task<> PreferencesStore::setUtf8Pieces(QString key, QByteArrayList pieces)
{
    return change(std::move(key), Value(Utf8Text{TextPieces(std::move(pieces))}));
}
QCoro::Task<> PreferencesStore::setTextPieces(QString key, TextPieces pieces)
{
    return change(std::move(key), Value(Utf8Text{std::move(pieces)}));
}
QCoro::Task<> PreferencesStore::setBool(QString key, bool value) { return change(std::move(key), Value(value)); }
QCoro::Task<> PreferencesStore::setInt(QString key, qint64 value) { return change(std::move(key), Value(value)); }
QCoro::Task<> PreferencesStore::setStringList(QString key, QStringList value)
{
    return change(std::move(key), Value(std::move(value)));
}
QCoro::Task<> PreferencesStore::remove(QString key) { return change(std::move(key), std::nullopt); }

QCoro::Task<> PreferencesStore::setDouble(QString key, double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Preference \"" + key.toStdString() + "\": JSON cannot hold NaN or infinity");
    return change(std::move(key), Value(value));
}

Completion<QString> PreferencesStore::setTextPiecesNoWait(QString key, TextPieces pieces)
{
    return apply(std::move(key), Value(Utf8Text{std::move(pieces)}));
}

Completion<QString> PreferencesStore::apply(QString key, std::optional<Value> value)
{
    if (value)
        m_values.insert(key, std::move(*value));
    else
        m_values.remove(key);
    return scheduleWrite()->done;
}

QCoro::Task<> PreferencesStore::change(QString key, std::optional<Value> value)
{
    // Memory changes before the first suspension, so calls apply in call order.
    // Awaited by name and never throwing: g++ 12 destroys a temporary awaiter twice when its
    // await_resume throws (measured with AddressSanitizer).
    const Completion<QString> written = apply(std::move(key), std::move(value));
    const QString error = co_await written;
    if (!error.isEmpty())
        throw PreferencesError(error);
}

std::shared_ptr<PreferencesStore::WriteBatch> PreferencesStore::scheduleWrite()
{
    if (!m_pending) {
        m_pending = std::make_shared<WriteBatch>();
        if (!m_running)
            startWriteSoon();
    }
    return m_pending;
}

void PreferencesStore::startWriteSoon()
{
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    // The timer holds the store, so a scheduled write happens even when every other holder
    // has let go. Waiting for the next turn gathers every change of this one.
    QTimer::singleShot(0, [self = shared_from_this()] {
        self->m_startScheduled = false;
        self->startWrite();
    });
}

void PreferencesStore::startWrite()
{
    if (m_running || !m_pending)
        return;
    m_running = std::move(m_pending);
    m_pending.reset();

    // The completion holds the store until it has run on the UI thread. Qt's shared pool runs
    // the write: the application waits for it before it ends, so a change made just before the
    // app closes still reaches the disk.
    std::function<void(QString)> done = [self = shared_from_this()](QString error) {
        self->finishWrite(std::move(error));
    };
    QThreadPool::globalInstance()->start([file = m_file, values = m_values, done = std::move(done)]() mutable {
        QString error;
        try {
            error = file->write(values);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        // Once the application has ended there is no one to resume: the completion goes here.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [done = std::move(done), error = std::move(error)]() mutable { done(std::move(error)); },
            Qt::QueuedConnection);
    });
}

void PreferencesStore::finishWrite(QString error)
{
    const std::shared_ptr<WriteBatch> batch = std::move(m_running);
    m_running.reset();
    complete(batch, std::move(error));
    if (m_pending)
        startWriteSoon();
}

void PreferencesStore::complete(const std::shared_ptr<WriteBatch> &batch, QString error)
{
    if (error.isEmpty())
        ++m_writeCount;
    else
        error = QStringLiteral("Could not save preferences to %1: %2").arg(m_file->path(), error);
    // The waiters resume on a later turn; changes they make then join the next write.
    batch->done.complete(std::move(error));
}

void PreferencesStore::writePendingNow(bool resumeWaiters)
{
    // The write under way goes first; its own completion still comes through the event loop.
    if (m_running)
        QThreadPool::globalInstance()->waitForDone();
    if (!m_pending)
        return;
    const std::shared_ptr<WriteBatch> batch = std::move(m_pending);
    m_pending.reset();
    QString error;
    try {
        error = m_file->write(m_values);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!resumeWaiters) {
        // As the application object goes: no later turn will come, and the waiters' objects
        // may be gone.
        if (error.isEmpty())
            ++m_writeCount;
        return;
    }
    complete(batch, std::move(error));
    // The resumes (and the completion of the write that ran before) are queued on the
    // application object: deliver them now, since the caller asked to see the outcome.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

void PreferencesStore::writeEveryPendingNow()
{
    for (const std::weak_ptr<PreferencesStore> &entry : std::as_const(openStores())) {
        if (const std::shared_ptr<PreferencesStore> store = entry.lock())
            store->writePendingNow(false);
    }
}

} // namespace ostrel
