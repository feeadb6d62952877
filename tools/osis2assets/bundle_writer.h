#pragma once

// A bundle: <t>.json.gz (the whole translation, gzip) and catalog_entry.json (book names).
// Bundles carry verse texts and titles; notes and speaker labels stay out.

#include "tools/osis2assets/bible_text.h"
#include "tools/osis2assets/data_job.h"

#include <QString>

namespace ostrel::osis {

struct BundleStats {
    int chapterCount = 0;
    int verseCount = 0; // verses with text
    int headingCount = 0;
    qint64 compressedSize = 0;
};

// Writes into folder/<id>.json.gz and folder/catalog_entry.json.
BundleStats writeBundle(const BibleText &text, const TranslationJob &translation, const QString &folder);

} // namespace ostrel::osis
