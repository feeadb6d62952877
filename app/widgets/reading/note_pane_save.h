#pragma once

// What one save of the note pane writes: a rule of its own, so that what reaches the profile
// can be checked without a pane.
//
// The pane edits a note's text, spans, ink and linked verses, and nothing else. Another screen
// (the full note editor, a sync) may change the same note while the pane is open, so a save
// starts from the note as stored now and writes only what the pane edits onto it: photos and
// the rest come from the stored copy, and links added elsewhere are kept beside the pane's
// own. A note deleted elsewhere is not brought back.

#include "app/models/note.h"

#include <QList>
#include <QString>

#include <optional>

namespace ostrel {

// The passage beside the pane.
struct NotePassage {
    QString bookId;
    int chapter = 0;
    QString chapterTitle; // the content of a note without text
};

// What the pane holds now.
struct NotePaneContent {
    QString text;
    QList<NoteSpan> spans;
    std::optional<Handwriting> ink; // none when it would be empty
    QList<VerseReference> linked;
};

struct NotePaneSave {
    Note note;
    bool isNew = false; // added, rather than updated
};

// The note a save writes, or none when there is nothing to write: a new note with neither
// text nor ink, or a note no longer stored. `stored` is the pane's note as stored now (none
// when it is not); `linkedBase` the linked verses as the pane last had them from the profile.
// A blank text falls back to the chapter title, without spans (they belong to the blank text).
std::optional<NotePaneSave> notePaneSave(const NotePaneContent &pane, const std::optional<Note> &paneNote,
                                         const std::optional<Note> &stored,
                                         const QList<VerseReference> &linkedBase, const NotePassage &passage);

// The stored links, then the pane's links that it has added since `base` and that are not
// stored yet (by verse id). A link removed elsewhere stays removed.
QList<VerseReference> mergeLinkedVerses(const QList<VerseReference> &stored, const QList<VerseReference> &base,
                                        const QList<VerseReference> &pane);

// Whether the list links the verse (by verse id).
bool linksVerse(const QList<VerseReference> &linked, const VerseReference &reference);

} // namespace ostrel
