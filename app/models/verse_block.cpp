/*
 * Turns selected verse lines into copyable text: the lines are ordered by the number their label
 * starts with, then a source line gives book, chapter and verse range.
 */
#include "app/models/verse_block.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace ostrel {

int verseSortKey(const QString &label)
{
    const QString trimmed = label.trimmed();
    // Uses 64 bits so key * 10 + digit cannot overflow before the clamp: 2147483647 * 10 + 9 still
    // fits, then min brings it back to INT_MAX.
    qint64 key = 0;
    for (QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            break;
        key = std::min<qint64>(key * 10 + (c.unicode() - u'0'), std::numeric_limits<int>::max());
    }
    return int(key);
}

QString copyVerseBlock(const QString &bookName, int chapter, const QList<VerseLine> &verses)
{
    QList<VerseLine> sorted = verses;
    // A stable sort keeps labels with equal keys, such as "16" and "16-17", in the order they were
    // selected.
    std::stable_sort(sorted.begin(), sorted.end(), [](const VerseLine &a, const VerseLine &b) {
        return verseSortKey(a.number) < verseSortKey(b.number);
    });

    QString out;
    for (const VerseLine &v : sorted)
        out += v.number + u' ' + v.text.trimmed() + u'\n';
    out += QStringLiteral("\u2014 ") + bookName + u' ' + QString::number(chapter) + u':';
    if (sorted.isEmpty())
        return out;
    // The range uses keys, not labels: a lone "16-17" ends the source line with ":16".
    const int first = verseSortKey(sorted.first().number);
    const int last = verseSortKey(sorted.last().number);
    out += QString::number(first);
    if (last != first)
        out += u'-' + QString::number(last);
    return out;
}

} // namespace ostrel
