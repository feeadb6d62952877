#pragma once

// The 66 books the assets carry, keyed by their OSIS ids, and the deuterocanonical ids that
// some sources add and the assets leave out.

#include <QString>

#include <optional>

namespace ostrel::osis {

struct CanonicalBook {
    int order = 0;       // 1-66
    QString osisId;      // "1Sam"
    QString code;        // "1SA"
    QString englishName; // used only when the source names no book
    QString id() const { return code.toLower(); }
};

std::optional<CanonicalBook> canonicalBook(const QString &osisId);
bool isDeuterocanonical(const QString &osisId);

} // namespace ostrel::osis
