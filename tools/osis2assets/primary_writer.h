#pragma once

// The primary layout: index.json and one file per chapter, <bookId>/<chapter>.json.

#include "tools/osis2assets/bible_text.h"
#include "tools/osis2assets/data_job.h"

#include <QString>

namespace ostrel::osis {

struct PrimaryStats {
    int bookCount = 0;
    int chapterCount = 0;
    int verseCount = 0; // verse objects written, empty verses included
    int footnoteCount = 0;
    int crossRefCount = 0;
};

PrimaryStats writePrimary(const BibleText &text, const TranslationJob &translation, const QString &folder);

// The marker shown for the n-th note of a chapter (from 0): a ... z, aa, ab, ...
QString noteCaller(int index);

} // namespace ostrel::osis
