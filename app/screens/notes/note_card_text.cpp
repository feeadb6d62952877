/*
 * Builds the text a note's card shows from the note: a title from its sheet, its last-change date,
 * a preview and labels for at most kCardVerseLabels linked verses, with a count for the rest.
 */
#include "app/screens/notes/note_card_text.h"

#include "app/l10n/app_copy.h"
#include "app/l10n/dotted_date.h"
#include "app/models/note.h"
#include "app/models/note_text.h"
#include "app/services/bible/bible_service.h"

namespace ostrel {

NoteCardText noteCardText(const Note &note, const AppCopy &copy, const BibleService &bible)
{
    NoteCardText text;
    text.title = firstLineTitle(sheetBody(note.title, note.content));
    text.date = dottedDate(note.updatedAt);
    // The handwriting word replaces the preview only when the content is blank or whitespace and
    // the note has handwriting; otherwise the content goes in unchanged, even when empty.
    if (note.content.trimmed().isEmpty() && note.hasHandwriting()) {
        text.preview = copy.handwriting();
        text.handwritingPreview = true;
    } else {
        text.preview = note.content;
    }
    // A note with no verse list is treated like one with an empty list.
    const QList<VerseReference> linked = note.linkedVerses.value_or(QList<VerseReference>{});
    for (qsizetype i = 0; i < linked.size() && i < kCardVerseLabels; ++i)
        text.verses.append(bible.formatReference(linked[i]));
    // With five linked verses, three labels are made and moreVerses gets copy.moreVerses(2).
    if (linked.size() > kCardVerseLabels)
        text.moreVerses = copy.moreVerses(int(linked.size()) - kCardVerseLabels);
    return text;
}

} // namespace ostrel
