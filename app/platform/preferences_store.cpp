#include "app/platform/preferences_store.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/core/json.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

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
    static const char *const names[] = {"a text", "a boolean", "an integer", "a floating number", "a text list", "a text"};
    return QString::fromLatin1(names[value.index()]);
}

// Moves an unreadable file out of the way under a name that is not taken yet.
QString keepAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 1000; ++n) {
        QString target = path + QStringLiteral(".invalid-") + stamp;
        if (n > 0)
            target += QStringLiteral("-%1").arg(n);
        if (QFileInfo::exists(target))
            continue;
        if (QFile::rename(path, target))
            return target;
        break;
    }
    return {};
}

// Appends the JSON string form of a text as UTF-8 in one pass. Profile data is a large JSON
// text held as a string, so this runs on every change; a lone surrogate becomes U+FFFD.
void appendJsonString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + text.size() / 8 + 2);
    out.append('"');
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            switch (c) {
            case u'"': out.append("\\\"", 2); break;
            case u'\\': out.append("\\\\", 2); break;
            case u'\b': out.append("\\b", 2); break;
            case u'\f': out.append("\\f", 2); break;
            case u'\n': out.append("\\n", 2); break;
            case u'\r': out.append("\\r", 2); break;
            case u'\t': out.append("\\t", 2); break;
            default:
                if (c < 0x20) {
                    const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                    out.append(escaped, 6);
                } else {
                    out.append(char(c));
                }
            }
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            code = QChar::surrogateToUcs4(c, *p++);
        else if (QChar::isSurrogate(c))
            code = 0xFFFD;
        char bytes[4];
        int n = 0;
        if (code < 0x800) {
            bytes[n++] = char(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            bytes[n++] = char(0xE0 | (code >> 12));
            bytes[n++] = char(0x80 | ((code >> 6) & 0x3F));
        } else {
            bytes[n++] = char(0xF0 | (code >> 18));
            bytes[n++] = char(0x80 | ((code >> 12) & 0x3F));
            bytes[n++] = char(0x80 | ((code >> 6) & 0x3F));
        }
        bytes[n++] = char(0x80 | (code & 0x3F));
        out.append(bytes, n);
    }
    out.append('"');
}

// The same for a text already in UTF-8: bytes from 0x80 up pass through as they are.
void appendJsonString(QByteArray &out, const QByteArray &utf8)
{
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + utf8.size() + utf8.size() / 8 + 2);
    out.append('"');
    const char *p = utf8.constData();
    const char *end = p + utf8.size();
    const char *run = p; // start of the bytes not yet copied
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(escaped, 6);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

} // namespace

PreferencesTypeError::PreferencesTypeError(const QString &key, const QString &expected, const QString &actual)
    : StoredDataError(key.toStdString(),
                      QStringLiteral("Preference \"%1\" holds %2, not %3").arg(key, actual, expected).toStdString())
{
}

PreferencesError::PreferencesError(const QString &message) : std::runtime_error(message.toStdString()) {}

PreferencesStore::PreferencesStore(PassKey, QString filePath) : m_filePath(std::move(filePath)) {}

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
    auto store = std::make_shared<PreferencesStore>(PassKey{}, path);
    store->load();
    stores.insert(path, store);
    co_return store;
}

void PreferencesStore::load()
{
    if (!QFileInfo::exists(m_filePath))
        return;
    const auto cannotRead = [this](const QString &reason) {
        return PreferencesError(QStringLiteral("Could not read the preferences file %1: %2").arg(m_filePath, reason));
    };
    if (QFileInfo(m_filePath).isDir())
        throw cannotRead(QStringLiteral("it is a folder"));
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotRead(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw cannotRead(file.errorString());
    file.close();

    Json doc;
    try {
        doc = json::parse(bytes, m_filePath);
        if (!doc.is_object())
            throw StoredDataError({}, "not a JSON object", m_filePath.toStdString());
    } catch (const StoredDataError &e) {
        // Never write over the only copy of the user's data: keep it aside, start empty.
        const QString aside = keepAside(m_filePath);
        if (aside.isEmpty())
            throw PreferencesError(QStringLiteral("The preferences file %1 is not valid JSON and could not be kept aside")
                                       .arg(m_filePath));
        debugLog(QStringLiteral("Preferences: %1 is not valid JSON (%2); kept it as %3 and started empty")
                     .arg(m_filePath, QString::fromUtf8(e.what()), aside));
        return;
    }

    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const QString key = qs(it.key());
        const Json &v = it.value();
        if (v.is_string()) {
            m_values.insert(key, qs(v.get<std::string>()));
        } else if (v.is_boolean()) {
            m_values.insert(key, v.get<bool>());
        } else if (v.is_number_integer() && !(v.is_number_unsigned() &&
                                               v.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
            m_values.insert(key, v.get<qint64>());
        } else if (v.is_number_float()) {
            m_values.insert(key, v.get<double>());
        } else if (v.is_array() && std::all_of(v.begin(), v.end(), [](const Json &s) { return s.is_string(); })) {
            QStringList list;
            for (const Json &s : v)
                list.append(qs(s.get<std::string>()));
            m_values.insert(key, list);
        } else {
            debugLog(QStringLiteral("Preferences: skipped \"%1\", a value of a kind the store does not hold").arg(key));
        }
    }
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
            return QString::fromUtf8(utf8->bytes);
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

QCoro::Task<> PreferencesStore::setString(QString key, QString value) { return change(std::move(key), Value(std::move(value))); }
QCoro::Task<> PreferencesStore::setUtf8String(QString key, QByteArray utf8)
{
    return change(std::move(key), Value(Utf8Text{std::move(utf8)}));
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

QCoro::Task<> PreferencesStore::change(QString key, std::optional<Value> value)
{
    // Memory changes before the first suspension, so calls apply in call order.
    if (value)
        m_values.insert(key, std::move(*value));
    else
        m_values.remove(key);
    m_encoded.remove(key);
    // A named awaiter that does not throw: g++ 12 destroys a temporary awaiter twice when
    // its await_resume throws (measured with AddressSanitizer).
    BatchAwaiter awaiter{scheduleWrite()};
    const QString error = co_await awaiter;
    if (!error.isEmpty())
        throw PreferencesError(error);
}

QByteArray PreferencesStore::encode(const Value &value)
{
    QByteArray out;
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                appendJsonString(out, v);
            } else if constexpr (std::is_same_v<T, Utf8Text>) {
                appendJsonString(out, v.bytes);
            } else if constexpr (std::is_same_v<T, QStringList>) {
                out.append('[');
                for (qsizetype i = 0; i < v.size(); ++i) {
                    if (i > 0)
                        out.append(',');
                    appendJsonString(out, v[i]);
                }
                out.append(']');
            } else {
                out = json::dump(Json(v)); // numbers and booleans; 2.0 keeps its decimal point
            }
        },
        value);
    return out;
}

std::shared_ptr<PreferencesStore::WriteBatch> PreferencesStore::scheduleWrite()
{
    if (!m_pending) {
        m_pending = std::make_shared<WriteBatch>();
        // The timer holds the store, so a scheduled write happens even when every
        // other holder has let go.
        QTimer::singleShot(0, [self = shared_from_this()] { self->writeNow(); });
    }
    return m_pending;
}

void PreferencesStore::writeNow()
{
    const std::shared_ptr<WriteBatch> batch = std::move(m_pending);
    m_pending.reset();

    // Only the values changed since the last write are encoded again.
    QByteArray bytes;
    bytes.append('{');
    bool first = true;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        auto encoded = m_encoded.find(it.key());
        if (encoded == m_encoded.end())
            encoded = m_encoded.insert(it.key(), encode(*it));
        if (!first)
            bytes.append(',');
        first = false;
        appendJsonString(bytes, it.key());
        bytes.append(':');
        bytes.append(*encoded);
    }
    bytes.append('}');

    // QSaveFile writes a temporary file and renames it over the old one only when every
    // byte is written, so a failure or a crash leaves the previous file whole.
    // Unbuffered, and every short write retried until it fails with its reason: Qt 6.4's
    // commit() ignores a failed flush and would put a cut-off file in place (measured).
    QSaveFile file(m_filePath);
    QString error;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
    } else {
        qint64 written = 0;
        while (written < bytes.size()) {
            const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
            if (n <= 0)
                break;
            written += n;
        }
        if (written < bytes.size()) {
            error = file.errorString();
            file.cancelWriting();
        } else if (!file.commit()) {
            error = file.errorString();
        }
    }
    if (error.isEmpty())
        ++m_writeCount;
    else
        batch->error = QStringLiteral("Could not save preferences to %1: %2").arg(m_filePath, error);
    batch->done = true;

    // A resumed caller may let go of the store; the timer's hold keeps it alive until here.
    const auto waiters = std::move(batch->waiters);
    for (std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}

} // namespace ostrel
