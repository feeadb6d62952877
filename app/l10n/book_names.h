#pragma once

// The three-language book-name table and its aliases, used by the book search.

#include "app/models/bible_index.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace ostrel {

struct BookNames {
    QString english;
    QString korean;
    QString norvan; // Cyrillic; some names hold a no-break space
};

// Lower-case book id -> names, one row for each of the 66 canonical books.
const QHash<QString, BookNames> &bookNameTable();
// Extra search names of a book ("Psalm" for psa); empty for most books.
QStringList bookAliases(const QString &bookId);

// The search form of a text: no-break spaces as spaces, guillemets removed, lower case
// (full Unicode mapping, Cyrillic too), trimmed.
QString fold(const QString &text);
// Whether the book's index names, its table names or its aliases contain the folded query.
// A query that folds to nothing matches every book.
bool bookMatchesQuery(const BookMeta &book, const QString &query);

} // namespace ostrel
