#pragma once

// One chapter of the primary translation and its parts. Read-only records: made by these
// parsers or by the bundle builders, never written back.

#include "app/core/json_types.h"

#include <QList>
#include <QString>

#include <optional>

namespace ostrel {

struct Footnote {
    QString caller; // the marker shown in the text, as stored
    QString text;   // display form

    static Footnote fromJson(const PlainJson &json);
};

// Cross references are checked in the data but not kept: nothing shows them.
struct CrossRef {
    static void validate(const PlainJson &json);
};

struct VerseSegment {
    QString type; // "text", "speaker", "footnote", or another kept but not shown
    QString text; // display form
    std::optional<Footnote> footnote;

    static VerseSegment fromJson(const PlainJson &json);
};

struct VerseHeading {
    QString type; // paragraph marker: "s", "mr", "r", "sp", ...
    QString text; // display form
    std::optional<QString> note;

    static VerseHeading fromJson(const PlainJson &json);
};

struct Verse {
    QString number; // label; a bridge is "16-17"
    QList<VerseSegment> segments;
    QList<VerseHeading> headings; // shown before the verse

    // The "text" segments joined in order with no separator.
    QString plainText() const;

    static Verse fromJson(const PlainJson &json);
};

struct Chapter {
    qint64 number = 0;
    QList<Verse> verses;

    static Chapter fromJson(const PlainJson &json);
};

} // namespace ostrel
