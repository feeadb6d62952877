/*
 * Picks, among the given notes, the most recently updated one that links any verse in the given
 * book and chapter; the ProfileService overload runs the same search over the service's notes.
 */
#include "app/widgets/reading/note_for_passage.h"

#include "app/services/profiles/profile_service.h"

#include <algorithm>

namespace ostrel {

std::optional<Note> noteForPassage(const QList<Note> &notes, const QString &bookId, int chapter)
{
    const Note *best = nullptr;
    for (const Note &note : notes) {
        // Notes without linked verses never match.
        if (!note.linkedVerses)
            continue;
        const bool links = std::any_of(note.linkedVerses->begin(), note.linkedVerses->end(),
                                       [&](const VerseReference &r) { return r.bookId == bookId && r.chapter == chapter; });
        // The strict greater-than means a tie on updatedAt keeps the note that comes earlier in
        // the list.
        if (links && (!best || note.updatedAt > best->updatedAt))
            best = &note;
    }
    return best ? std::optional<Note>(*best) : std::nullopt;
}

std::optional<Note> noteForPassage(const ProfileService &profiles, const QString &bookId, int chapter)
{
    return noteForPassage(profiles.notes(), bookId, chapter);
}

} // namespace ostrel
