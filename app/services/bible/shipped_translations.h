#pragma once

// What the shipped translations are called, read from their own data, so a label never names
// a text that is not there: the primary slot's short label is its index's `version`, and its
// full name the index's `name` unless that version is the catalogue's own ("HLV", the text
// the catalogue names); a bundle whose version is the primary slot's (the same text shipped
// twice) is not offered a second time, and asking for it means the primary slot. Every other
// label is catalogue's (translation_catalog.h).
//
// Read once per asset source and kept with it; until then (or when the primary index cannot
// be read) the catalogue's labels stand and nothing counts as a duplicate.

#include "app/core/asset_source.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

class ShippedTranslations {
public:
    // The catalogue's labels, before anything is read.
    ShippedTranslations() = default;
    ShippedTranslations(QString primaryLabel, QString primaryName, QStringList duplicates);

    // Reads the primary index and the shipped bundles' catalogs; answers at once from what
    // the source keeps once read. Never throws: an unreadable index leaves the catalogue's.
    static QCoro::Task<ShippedTranslations> load(AssetSource *assets);
    // What `load` keeps with the source, when it has run.
    static std::optional<ShippedTranslations> known(AssetSource *assets);

    // The short label ("HLV", "KJV") and the full name used as a tooltip.
    QString label(const QString &id) const;
    QString name(const QString &id) const;
    // Bundle ids that hold the primary slot's text.
    const QStringList &duplicates() const { return m_duplicates; }
    bool isDuplicate(const QString &id) const { return m_duplicates.contains(id); }
    // The id itself, or the primary's for a duplicate.
    QString canonical(const QString &id) const;
    // The ids without duplicates, each duplicate standing as the primary (once), order kept.
    QStringList canonical(const QStringList &ids) const;
    // The ids without the duplicates.
    QStringList withoutDuplicates(const QStringList &ids) const;

private:
    std::optional<QString> m_primaryLabel;
    std::optional<QString> m_primaryName;
    QStringList m_duplicates;
};

} // namespace ostrel
