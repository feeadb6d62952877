#include "tools/osis2assets/data_job.h"

#include "tools/osis2assets/tool_error.h"

#include <QFile>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace ostrel::osis {
namespace {

using nlohmann::json;

class Reader {
public:
    explicit Reader(QString path) : m_path(std::move(path)) {}

    [[noreturn]] void fail(const QString &what) const { throw ToolError(m_path, 0, what); }

    // Returns a reference into parent, so it stays valid only while parent's JSON lives.
    const json &object(const json &parent, const char *key) const
    {
        auto it = parent.find(key);
        if (it == parent.end() || !it->is_object())
            fail(QStringLiteral("expected \"%1\" to be an object").arg(QLatin1String(key)));
        return *it;
    }

    QString text(const json &parent, const char *key) const
    {
        auto it = parent.find(key);
        if (it == parent.end() || !it->is_string())
            fail(QStringLiteral("expected \"%1\" to be a text").arg(QLatin1String(key)));
        return QString::fromStdString(it->get<std::string>());
    }

    // An absent key gives nullopt, but a present key that is not a string, null included, still
    // fails through text.
    std::optional<QString> optionalText(const json &parent, const char *key) const
    {
        if (!parent.contains(key))
            return std::nullopt;
        return text(parent, key);
    }

    // A file name inside the input folder: no folders, so the job cannot reach elsewhere.
    QString fileName(const json &parent, const char *key) const
    {
        const QString name = text(parent, key);
        // Rejecting separators and the dot names keeps a name such as "../x" or "a/b" from
        // pointing outside the input folder.
        if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
            fail(QStringLiteral("expected \"%1\" to be a plain file name, got \"%2\"").arg(QLatin1String(key), name));
        return name;
    }

    QList<VerseSplit> verseSplits(const json &translation) const
    {
        QList<VerseSplit> splits;
        auto list = translation.find("verseSplits");
        // The key is optional; without it the translation has no splits.
        if (list == translation.end())
            return splits;
        if (!list->is_array())
            fail(QStringLiteral("expected \"verseSplits\" to be an array"));
        // Matches ids like "Rom.14.23" or "1Cor.13.4": an optional leading 1 to 4, letters, then
        // chapter and verse numbers without leading zeros, so "Rom.014.23" fails.
        static const QRegularExpression verseId(QStringLiteral(R"(^[1-4]?[A-Za-z]+\.[1-9][0-9]*\.[1-9][0-9]*$)"));
        for (const json &item : *list) {
            if (!item.is_object())
                fail(QStringLiteral("expected every verse split to be an object"));
            VerseSplit split;
            split.verse = text(item, "verse");
            if (!verseId.match(split.verse).hasMatch())
                fail(QStringLiteral("expected \"verse\" to be an OSIS verse id such as Rom.14.23, got \"%1\"")
                         .arg(split.verse));
            auto starts = item.find("starts");
            if (starts == item.end() || !starts->is_array() || starts->empty())
                fail(QStringLiteral("expected \"starts\" of %1 to be a non-empty array").arg(split.verse));
            for (const json &start : *starts) {
                if (!start.is_string() || start.get<std::string>().empty())
                    fail(QStringLiteral("expected every start of %1 to be a non-empty text").arg(split.verse));
                split.starts << QString::fromStdString(start.get<std::string>());
            }
            // A linear scan over the splits read so far; a verse listed twice fails on its second
            // entry.
            for (const VerseSplit &other : splits)
                if (other.verse == split.verse)
                    fail(QStringLiteral("the verse split %1 is listed twice").arg(split.verse));
            splits.append(split);
        }
        return splits;
    }

private:
    QString m_path;
};

} // namespace

DataJob DataJob::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(path, 0, QStringLiteral("cannot read the file: %1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    // Parsing with exceptions off returns a discarded value on malformed JSON, which the next
    // check reports as an ordinary job error.
    const json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    Reader reader(path);
    if (root.is_discarded() || !root.is_object())
        reader.fail(QStringLiteral("expected a JSON object"));

    DataJob job;
    job.primary = reader.text(root, "primary");
    auto list = root.find("translations");
    if (list == root.end() || !list->is_array() || list->empty())
        reader.fail(QStringLiteral("expected \"translations\" to be a non-empty array"));

    // Ids start with a lower-case letter followed by lower-case letters or digits: "web2" passes,
    // "2web" and "Web" fail.
    static const QRegularExpression idPattern(QStringLiteral("^[a-z][a-z0-9]*$"));
    for (const json &item : *list) {
        if (!item.is_object())
            reader.fail(QStringLiteral("expected every translation to be an object"));
        TranslationJob t;
        t.id = reader.text(item, "id");
        if (!idPattern.match(t.id).hasMatch())
            reader.fail(QStringLiteral("expected \"id\" to be lower-case letters and digits, got \"%1\"").arg(t.id));
        for (const TranslationJob &other : job.translations)
            if (other.id == t.id)
                reader.fail(QStringLiteral("the translation \"%1\" is listed twice").arg(t.id));
        t.osisFile = reader.fileName(item, "osis");
        // bookNames is optional, but once present it must still be a plain file name.
        if (item.contains("bookNames"))
            t.bookNamesFile = reader.fileName(item, "bookNames");
        t.shortTitle = reader.text(item, "shortTitle");
        t.name = reader.text(item, "name");
        t.nameLocal = reader.text(item, "nameLocal");
        t.copyright = reader.text(item, "copyright");
        // The license object is required, with type, note, validFrom and validTo as required texts
        // and the two links optional.
        const json &license = reader.object(item, "license");
        t.license.type = reader.text(license, "type");
        t.license.note = reader.text(license, "note");
        t.license.validFrom = reader.text(license, "validFrom");
        t.license.validTo = reader.text(license, "validTo");
        t.license.url = reader.optionalText(license, "url");
        t.license.publisherUrl = reader.optionalText(license, "publisherUrl");
        t.verseSplits = reader.verseSplits(item);
        job.translations.append(t);
    }
    // Runs after the loop so the primary may be any listed entry, not only one listed before it.
    bool primaryListed = false;
    for (const TranslationJob &t : job.translations)
        primaryListed = primaryListed || t.id == job.primary;
    if (!primaryListed)
        reader.fail(QStringLiteral("expected \"primary\" to name a listed translation, got \"%1\"").arg(job.primary));
    return job;
}

} // namespace ostrel::osis
