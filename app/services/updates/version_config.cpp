/*
 * Converts the versions document between its cloud map form and VersionConfig. Reading starts from
 * the empty config and fills only what the document holds in the expected kind, so every tracked
 * platform is present. Writing emits every tracked platform, the three notes and the history, with
 * texts trimmed. Text fields go through optionalText, which reads absent and null as empty but
 * throws on other kinds.
 */
#include "app/services/updates/version_config.h"

#include <QUrl>

namespace ostrel {

namespace {

const QString kLatest = QStringLiteral("latest");
const QString kMinimum = QStringLiteral("minimum");
const QString kForce = QStringLiteral("force");
const QString kStoreUrl = QStringLiteral("storeUrl");
const QString kNw = QStringLiteral("nw");
const QString kEn = QStringLiteral("en");
const QString kKo = QStringLiteral("ko");

// Absent and null give the empty text; any other kind than a text throws.
QString optionalText(const CloudValue::Map &map, const QString &key)
{
    const auto found = map.constFind(key);
    // Null counts as absent, so a cleared field reads as empty instead of raising an error.
    if (found == map.constEnd() || found->isNull())
        return {};
    return found->asString();
}

} // namespace

const QStringList &trackedPlatforms()
{
    static const QStringList platforms{QStringLiteral("android"), QStringLiteral("ios"), QStringLiteral("macos"),
                                       QStringLiteral("windows")};
    return platforms;
}

PlatformRelease PlatformRelease::fromMap(const CloudValue &value)
{
    // e.g. an entry that is a text or a number gives empty texts and force false.
    if (!value.isMap())
        return {};
    const CloudValue::Map &map = value.asMap();
    PlatformRelease release;
    release.latest = optionalText(map, kLatest);
    release.minimum = optionalText(map, kMinimum);
    const CloudValue force = map.value(kForce);
    // e.g. force given as the text "true" or the number 1 gives false.
    release.force = force.kind() == CloudValue::Kind::boolean && force.asBool();
    release.storeUrl = optionalText(map, kStoreUrl);
    return release;
}

CloudValue::Map PlatformRelease::toMap() const
{
    // Texts are trimmed only when written; fields read in keep their whitespace until then.
    return {{kLatest, latest.trimmed()}, {kMinimum, minimum.trimmed()}, {kForce, force}, {kStoreUrl, storeUrl.trimmed()}};
}

bool PlatformRelease::hasStoreLink() const
{
    const QString text = storeUrl.trimmed();
    if (text.isEmpty())
        return false;
    // StrictMode rejects malformed text instead of repairing it; a relative text such as
    // "store/page" has no scheme and so gives false below.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    // Lower-cased, so "HTTPS" also counts.
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

VersionConfig VersionConfig::empty()
{
    VersionConfig config;
    for (const QString &platform : trackedPlatforms())
        config.platforms.insert(platform, PlatformRelease());
    return config;
}

VersionConfig VersionConfig::fromMap(const std::optional<CloudValue::Map> &fields)
{
    // Starting from empty() keeps every tracked platform present even when the document lacks it.
    VersionConfig config = empty();
    if (!fields)
        return config;
    const CloudValue platforms = fields->value(kPlatformsKey);
    if (platforms.isMap()) {
        // Only tracked platforms are read; any other key under platforms is dropped and not
        // written back by toMap.
        for (const QString &platform : trackedPlatforms())
            config.platforms[platform] = PlatformRelease::fromMap(platforms.asMap().value(platform));
    }
    const CloudValue notes = fields->value(kNotesKey);
    // Notes that are not a map leave all three empty.
    if (notes.isMap()) {
        config.notesNw = optionalText(notes.asMap(), kNw);
        config.notesEn = optionalText(notes.asMap(), kEn);
        config.notesKo = optionalText(notes.asMap(), kKo);
    }
    const CloudValue history = fields->value(kHistoryKey);
    if (history.isArray()) {
        for (const CloudValue &entry : history.asArray()) {
            // Entries that are not maps are skipped, so toMap writes back only the map entries.
            if (entry.isMap())
                config.history.append(entry.asMap());
        }
    }
    return config;
}

CloudValue::Map VersionConfig::toMap() const
{
    CloudValue::Map platformMap;
    for (const QString &platform : trackedPlatforms())
        platformMap.insert(platform, releaseFor(platform).toMap());
    CloudValue::Array historyArray;
    for (const CloudValue::Map &entry : history)
        historyArray.append(entry);
    return {{kPlatformsKey, platformMap},
            {kNotesKey, CloudValue::Map{{kNw, notesNw.trimmed()}, {kEn, notesEn.trimmed()}, {kKo, notesKo.trimmed()}}},
            {kHistoryKey, historyArray}};
}

PlatformRelease VersionConfig::releaseFor(const QString &platform) const
{
    // QMap::value returns a default-constructed release for an unknown name, e.g. "linux".
    return platforms.value(platform);
}

QString VersionConfig::notesForLanguageCode(const QString &code) const
{
    // e.g. code "nw" with blank Norvan notes and English "Fixes" gives "Fixes"; code "ko" with all
    // three blank gives empty text.
    if (code == kNw && !notesNw.trimmed().isEmpty())
        return notesNw.trimmed();
    if (code == kKo && !notesKo.trimmed().isEmpty())
        return notesKo.trimmed();
    if (!notesEn.trimmed().isEmpty())
        return notesEn.trimmed();
    // Reached only when the English notes are blank: a code other than a matching "nw" or "ko"
    // then gets the Norvan notes, possibly empty.
    return notesNw.trimmed();
}

} // namespace ostrel
