#pragma once

// The short date of lists: year, a full stop, month, a full stop and day, month and day with
// two digits and the year as it is (7 March 2025 is "2025.03.07"). The date is the one the
// time carries: a local time's local date, a UTC time's UTC date.

#include <QString>

namespace ostrel {

class Timestamp;

QString dottedDate(const Timestamp &time);

} // namespace ostrel
