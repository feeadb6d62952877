/*
 * Turns what the note pane holds into the note one save writes. notePaneSave first decides whether
 * anything is written, then picks the content and title and merges the linked verses through
 * mergeLinkedVerses. It then either creates a note or copies the stored one with the pane's
 * fields. linksVerse compares references by verse id, so two references with the same id count as
 * one link.
 */
#include "app/widgets/reading/note_pane_save.h"

#include "app/models/note_spans.h"
#include "app/models/note_text.h"

#include <algorithm>

namespace ostrel {

bool linksVerse(const QList<VerseReference> &linked, const VerseReference &reference)
{
    const QString id = reference.id();
    return std::any_of(linked.begin(), linked.end(), [&id](const VerseReference &r) { return r.id() == id; });
}

QList<VerseReference> mergeLinkedVerses(const QList<VerseReference> &stored, const QList<VerseReference> &base,
                                        const QList<VerseReference> &pane)
{
    QList<VerseReference> merged = stored;
    for (const VerseReference &reference : pane) {
        // A verse that was in base but is no longer stored was removed elsewhere and is not added
        // back: with stored {v2}, base {v1} and pane {v1, v3}, v1 is skipped and v3 is appended,
        // giving {v2, v3}.
        if (!linksVerse(base, reference) && !linksVerse(merged, reference))
            merged.append(reference);
    }
    return merged;
}

std::optional<NotePaneSave> notePaneSave(const NotePaneContent &pane, const std::optional<Note> &paneNote,
                                         const std::optional<Note> &stored,
                                         const QList<VerseReference> &linkedBase, const NotePassage &passage)
{
    const bool blank = pane.text.trimmed().isEmpty();
    const bool inked = pane.ink && !pane.ink->isEmpty();
    // A pane with no note yet and nothing written in it creates nothing.
    if (!paneNote && blank && !inked)
        return std::nullopt;
    if (paneNote && !stored)
        return std::nullopt; // deleted elsewhere: it stays deleted

    const QString content = blank ? passage.chapterTitle : pane.text;
    const QString title = firstLineTitle(content);
    // Spans are normalized against the content actually saved, so they match that text.
    const QList<NoteSpan> spans = blank ? QList<NoteSpan>{} : normalizeSpans(content, pane.spans);
    QList<VerseReference> linked =
        stored ? mergeLinkedVerses(stored->linkedVerses.value_or(QList<VerseReference>{}), linkedBase, pane.linked)
               : pane.linked;
    // A note with no link at all is linked to verse "1" of the pane's chapter, so it still has a
    // verse in that chapter.
    if (linked.isEmpty())
        linked = {VerseReference{passage.bookId, passage.chapter, QStringLiteral("1")}};

    if (!stored) {
        Note note = Note::create(content, title, {.linkedVerses = linked, .spans = spans, .ink = pane.ink});
        return NotePaneSave{std::move(note), true};
    }
    // The stored note supplies every field the pane does not edit. The pane's ink is wrapped in an
    // outer optional that is always set, even when the pane has no ink.
    return NotePaneSave{stored->copyWith(title, content, spans, std::make_optional(pane.ink), linked),
                        false};
}

} // namespace ostrel
