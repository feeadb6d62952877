/*
 * Gives the canonical book list in two forms, upper-case codes and lower-case ids. Each list is
 * built once, on its first call, and then kept for the rest of the run.
 */
#include "app/models/book_codes.h"

namespace ostrel {

const QStringList &canonicalBookCodes()
{
    static const QStringList codes{
        // Old Testament
        "GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA", "1KI", "2KI", "1CH",
        "2CH", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SNG", "ISA", "JER", "LAM", "EZK",
        "DAN", "HOS", "JOL", "AMO", "OBA", "JON", "MIC", "NAM", "HAB", "ZEP", "HAG", "ZEC", "MAL",
        // New Testament
        "MAT", "MRK", "LUK", "JHN", "ACT", "ROM", "1CO", "2CO", "GAL", "EPH", "PHP", "COL", "1TH",
        "2TH", "1TI", "2TI", "TIT", "PHM", "HEB", "JAS", "1PE", "2PE", "1JN", "2JN", "3JN", "JUD",
        "REV"};
    return codes;
}

const QStringList &canonicalBookIds()
{
    // The ids are derived from the codes, so both lists keep the same order and length. For
    // example, "1SA" at position 8 becomes "1sa" at position 8.
    static const QStringList ids = [] {
        QStringList out;
        out.reserve(canonicalBookCodes().size());
        for (const QString &code : canonicalBookCodes())
            out.push_back(code.toLower());
        return out;
    }();
    return ids;
}

} // namespace ostrel
