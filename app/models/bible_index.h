#pragma once

// One translation's index and its parts. Read-only records: made by these parsers or by the
// bundle builders, never written back.

#include "app/core/json_types.h"

#include <QList>
#include <QString>

namespace ostrel {

struct LicenseInfo {
    QString type;
    QString note;
    QString validFrom;
    QString validTo;
    QString url;          // the build's default licence page when absent or null
    QString publisherUrl; // the build's default publisher page when absent or null

    static LicenseInfo fromJson(const PlainJson &json);
};

struct BookMeta {
    QString code;      // upper case, "GEN"
    QString id;        // lower case, "gen"
    qint64 order = 0;  // 1-39 Old Testament, 40-66 New Testament
    QString shortName; // display form (no "~", no guillemets)
    QString longName;  // display form
    qint64 chapterCount = 0;

    static BookMeta fromJson(const PlainJson &json);
};

struct BibleStats {
    qint64 bookCount = 0;
    qint64 chapterCount = 0;
    qint64 verseCount = 0;
    qint64 footnoteCount = 0;

    static BibleStats fromJson(const PlainJson &json);
};

struct BibleIndex {
    QString version;
    QString name;
    QString copyright;
    LicenseInfo license;
    QList<BookMeta> books; // canonical order
    BibleStats stats;

    static BibleIndex fromJson(const PlainJson &json);
};

} // namespace ostrel
