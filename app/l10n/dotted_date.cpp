/*
 * Formats a timestamp's calendar date as year.month.day, with month and day zero-padded to two
 * digits.
 */
#include "app/l10n/dotted_date.h"

#include "app/core/timestamp.h"

#include <QDateTime>

namespace ostrel {

QString dottedDate(const Timestamp &time)
{
    const QDate date = time.toDateTime().date();
    // The year gets no padding, so year 987 in March gives "987.03.07".
    return QStringLiteral("%1.%2.%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace ostrel
