#pragma once

// Where the shipped Bible data lies, and the read of a primary-format chapter, shared by the
// Bible service and the parallel columns.

#include "app/core/asset_source.h"
#include "app/models/bible_chapter.h"

#include <QCoroTask>
#include <QString>

#include <stdexcept>

namespace ostrel {

// A failed load: names the asset or the translation that could not be read.
class BibleLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace bible_assets {

QString indexPath();                                         // assets/bible/index.json
QString chapterPath(const QString &bookId, qint64 chapter);  // assets/bible/gen/1.json
QString bundlePath(const QString &translationId);            // assets/bible/web/web.json.gz
QString catalogPath(const QString &translationId);           // assets/bible/web/catalog_entry.json

// Whether the translation's data ships with the app: the index for "hlv", the bundle and
// its catalog for the others.
bool isShipped(const AssetSource &assets, const QString &translationId);

// Rethrows the exception being handled as a BibleLoadError that names `what`. Call it only
// inside a catch block.
[[noreturn]] void rethrowAsLoadError(const QString &what);

// A chapter of the primary translation, read through the asset reader's text cache.
QCoro::Task<Chapter> loadPrimaryChapter(AssetSource *assets, QString bookId, qint64 chapter);

} // namespace bible_assets
} // namespace ostrel
