#pragma once

#include "app/models/bookmark.h"
#include "app/models/deletion_record.h"
#include "app/models/note.h"
#include "app/models/reading_mark.h"
#include "app/models/underline.h"
#include "app/models/verse_memo.h"

#include <QList>

namespace ostrel {

// The signed-in user's cloud data as one pull read it, each list in the order the cloud
// returned its documents. It carries no reading position and no font size: those are
// written to the cloud but never read back.
struct CloudSnapshot {
    QList<Bookmark> bookmarks = {};
    QList<Underline> underlines = {};
    QList<VerseMemo> memos = {};
    QList<Note> notes = {};
    QList<DeletionRecord> deletions = {};
    QList<ReadingMark> readingMarks = {};

    bool operator==(const CloudSnapshot &) const = default;
};

} // namespace ostrel
