#pragma once

// SWORD exports each verse from its own stored entry, and some entries open an element that a
// later entry closes (a list spanning verses in the WEB, a divine name broken by a stray USFM
// marker in the KJV). The result is not well-formed XML. This pass mends only such tags, and
// only inside a verse: an element left open is closed where its enclosing element ends, and an
// end tag with no open element of that name is dropped. Everything else passes through as is,
// so any other fault still fails in the XML reader, at the same line.

#include <QByteArray>
#include <QList>

namespace ostrel::osis {

struct TagRepairReport {
    int closed = 0;     // end tags added
    int dropped = 0;    // end tags removed
    QList<qint64> lines; // lines of the repairs, in order
};

QByteArray repairVerseTags(const QByteArray &xml, TagRepairReport *report);

} // namespace ostrel::osis
