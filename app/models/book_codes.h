#pragma once

#include <QStringList>

namespace ostrel {

// The 66 book codes in canonical order (position + 1 is a book's order): "GEN" ... "REV".
const QStringList &canonicalBookCodes();
// The same books as lower-case ids, the form every reference, key and asset path uses.
const QStringList &canonicalBookIds();

} // namespace ostrel
