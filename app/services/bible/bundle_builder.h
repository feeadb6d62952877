#pragma once

// Builds the index and chapters of a translation shipped as one bundle (plus its catalog).

#include "app/core/json_types.h"
#include "app/models/bible_chapter.h"
#include "app/models/bible_index.h"

namespace ostrel {

// The sentence shown as the licence note of the King James Version.
extern const QString kKjvLicenseNote;
// The licence note of every other bundle translation.
extern const QString kBundleLicenseNote;

// The index of a bundle translation: books in the fixed canonical order named from the
// catalog, chapter and verse counts from the bundle. Throws JsonTypeError on a bundle
// without "chapters", a catalog without "books", or a malformed entry.
BibleIndex buildBundleIndex(const QString &translationId, const PlainJson &bundle, const PlainJson &catalog);

enum class BundleChapterMode {
    Reader,   // bridge labels and headings applied
    Parallel, // plain verse numbers, no headings (the side-by-side columns)
};

// The chapter "<code>_<chapter>" of the bundle; a chapter the bundle lacks has no verses.
Chapter buildBundleChapter(const PlainJson &bundle, const QString &bookCode, qint64 chapter, BundleChapterMode mode);

} // namespace ostrel
