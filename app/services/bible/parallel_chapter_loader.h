#pragma once

// Chapters of any translation for the side-by-side columns of the reader. Decoded bundles are
// kept by the asset source they came from (the app's lives as long as the process), apart
// from the one the Bible service holds.

#include "app/core/asset_source.h"
#include "app/models/bible_chapter.h"

#include <QCoroTask>

#include <optional>

namespace ostrel {

class ParallelChapterLoader {
public:
    // The chapter, or none for a translation that is not shipped as text ("krv", unknown ids).
    // The book code is upper case; without it the book id upper-cased stands in. Bundle
    // chapters carry plain verse numbers and no headings.
    static QCoro::Task<std::optional<Chapter>> load(std::optional<QString> bookCode, QString bookId, qint64 chapter,
                                                    QString translationId, AssetSource *assets = nullptr);
};

} // namespace ostrel
