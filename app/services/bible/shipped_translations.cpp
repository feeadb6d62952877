/*
 * Works out the labels and the duplicates of the shipped translations. load reads the primary
 * index's version and name, then compares each shipped bundle's catalog short title with that
 * version. It keeps the result with the asset source under one key, so known and later loads
 * answer from it. label, name and canonical fall back to the catalogue's functions where nothing
 * was read.
 */
#include "app/services/bible/shipped_translations.h"

#include "app/core/debug_log.h"
#include "app/core/json.h"
#include "app/models/translation_catalog.h"
#include "app/services/bible/bible_assets.h"

#include <memory>

namespace ostrel {

namespace {

// The one key under which the result is kept with the asset source; known and load both use it.
const QString kKeptKey = QStringLiteral("shipped-translations");

// The version a bundle's index takes (bundle_builder.cpp): its catalog's short title, else the
// id in capitals.
QCoro::Task<QString> bundleVersion(AssetSource *assets, QString id)
{
    const QString text = co_await assets->loadString(bible_assets::catalogPath(id));
    const PlainJson catalog = json::parsePlain(text.toUtf8(), bible_assets::catalogPath(id));
    json::requireObject(catalog, "catalog");
    // E.g. a catalog without shortTitle for id "web" gives "WEB".
    co_return json::optString(catalog, "shortTitle").value_or(id.toUpper());
}

bool sameVersion(const QString &a, const QString &b)
{
    // Versions match ignoring surrounding spaces and case, so " kjv" and "KJV" are the same.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

ShippedTranslations::ShippedTranslations(QString primaryLabel, QString primaryName, QStringList duplicates)
    : m_primaryLabel(std::move(primaryLabel)), m_primaryName(std::move(primaryName)),
      m_duplicates(std::move(duplicates))
{
}

std::optional<ShippedTranslations> ShippedTranslations::known(AssetSource *assets)
{
    AssetSource &source = assets ? *assets : AssetSource::shared();
    if (const auto kept = source.decoded<ShippedTranslations>(kKeptKey))
        return *kept;
    return std::nullopt;
}

QCoro::Task<ShippedTranslations> ShippedTranslations::load(AssetSource *assets)
{
    AssetSource *source = assets ? assets : &AssetSource::shared();
    // A kept result answers at once, without reading anything.
    if (std::optional<ShippedTranslations> kept = known(source))
        co_return *kept;
    ShippedTranslations out;
    QString version;
    try {
        const QString text = co_await source->loadString(bible_assets::indexPath());
        const PlainJson index = json::parsePlain(text.toUtf8(), bible_assets::indexPath());
        json::requireObject(index, "index");
        // reqString throws when the field is missing, which sends control to the catch below.
        version = json::reqString(index, "version");
        out.m_primaryLabel = version;
        out.m_primaryName = json::reqString(index, "name");
    } catch (const std::exception &error) {
        // The catalogue's labels stand; nothing is kept, so a later reader tries again.
        debugLog(QStringLiteral("Translation labels: ") + QString::fromUtf8(error.what()));
        // Returned without being kept, so known still answers none and the next load reads again.
        co_return out;
    }
    const QStringList bundles{translation::kBsb, translation::kWeb, translation::kKjv};
    for (const QString &id : bundles) {
        // A bundle not shipped with this source is skipped and can never count as a duplicate.
        if (!bible_assets::isShipped(*source, id))
            continue;
        try {
            auto read = bundleVersion(source, id);
            // A bundle whose catalog short title equals the primary's version is the same text
            // shipped again.
            if (sameVersion(co_await read, version))
                out.m_duplicates.append(id);
        } catch (const std::exception &error) {
            // One bundle's failure is only logged; the other bundles are still checked.
            debugLog(QStringLiteral("Translation labels: ") + QString::fromUtf8(error.what()));
        }
    }
    // Kept only once the index was read, whatever the bundles gave.
    source->keepDecoded(kKeptKey, std::make_shared<const ShippedTranslations>(out));
    co_return out;
}

QString ShippedTranslations::label(const QString &id) const
{
    // The primary's label is its index version, trimmed; an unread or blank version falls back to
    // chipLabel.
    if (id == translation::kHlv && m_primaryLabel && !m_primaryLabel->trimmed().isEmpty())
        return m_primaryLabel->trimmed();
    return chipLabel(id);
}

QString ShippedTranslations::name(const QString &id) const
{
    // The primary text the catalogue names keeps the catalogue's name; another text in the
    // primary slot is named by its own data.
    if (id == translation::kHlv && m_primaryName && !m_primaryName->trimmed().isEmpty() &&
        !sameVersion(label(id), chipLabel(id)))
        return m_primaryName->trimmed();
    // Every id other than the primary, and the primary without a usable name, takes the
    // catalogue's name.
    return translationName(id);
}

QString ShippedTranslations::canonical(const QString &id) const
{
    // A duplicate maps to the primary id, so canonical of a duplicate bundle id is
    // translation::kHlv.
    return isDuplicate(id) ? translation::kHlv : id;
}

QStringList ShippedTranslations::canonical(const QStringList &ids) const
{
    QStringList out;
    for (const QString &id : ids) {
        const QString kept = canonical(id);
        // A duplicate and the primary collapse into one primary entry at the first place either
        // held; e.g. ["web", "hlv", "kjv"] with web a duplicate gives ["hlv", "kjv"].
        if (!out.contains(kept))
            out.append(kept);
    }
    return out;
}

QStringList ShippedTranslations::withoutDuplicates(const QStringList &ids) const
{
    QStringList out;
    for (const QString &id : ids) {
        // Unlike canonical, a duplicate is dropped here rather than replaced by the primary.
        if (!isDuplicate(id))
            out.append(id);
    }
    return out;
}

} // namespace ostrel
