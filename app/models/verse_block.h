#pragma once

#include <QList>
#include <QString>

namespace ostrel {

// A selected verse to copy: its label and its text.
struct VerseLine {
    QString number;
    QString text;
};

// The integer spelled by the leading ASCII digits of the trimmed label, 0 when there are
// none: "16-17" gives 16, " 3" gives 3, "a" gives 0. Very long digit runs saturate.
int verseSortKey(const QString &label);

// One line per verse ("label text", sorted by verseSortKey), then "— Book chapter:range",
// the range being "first" or "first-last" of the sort keys. With no verses only
// "— Book chapter:". No trailing line feed.
QString copyVerseBlock(const QString &bookName, int chapter, const QList<VerseLine> &verses);

} // namespace ostrel
