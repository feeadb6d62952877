/*
 * Turns old verse memos into notes with ids derived from the memos. A memo already moved, or one
 * whose note was later deleted, is therefore not moved again.
 */
#include "app/models/memo_migration.h"

#include <QSet>

namespace ostrel {

std::optional<ProfileData> migrateMemosToNotes(const ProfileData &data,
                                               const std::function<QString(const VerseReference &)> &titleFor)
{
    if (data.memos.isEmpty())
        return std::nullopt;

    // Fixed before the walk: memos are not checked against notes made in this run.
    QSet<QString> noteIds;
    for (const Note &note : data.notes)
        noteIds.insert(note.id);
    QSet<QString> deletedNoteIds;
    for (const DeletionRecord &record : data.deletedItems) {
        if (record.collection == QLatin1String("notes"))
            deletedNoteIds.insert(record.itemId);
    }

    QList<Note> made;
    for (const VerseMemo &memo : data.memos) {
        // The id depends only on the memo's id, so memo "7" maps to note "memo-7" on every run.
        const QString id = QStringLiteral("memo-") + memo.id;
        // Content that is only whitespace counts as empty and is skipped.
        if (noteIds.contains(id) || deletedNoteIds.contains(id) || memo.content.trimmed().isEmpty())
            continue;
        const QString title = titleFor(memo.reference);
        // The content is the title, a newline, then the memo text, for example "John
        // 3:16\nRemember this". The memo's times are copied so the note keeps its age.
        made.push_back(Note::create(title + u'\n' + memo.content, title,
                                    {.id = id,
                                     .linkedVerses = QList<VerseReference>{memo.reference},
                                     .createdAt = memo.createdAt,
                                     .updatedAt = memo.updatedAt}));
    }
    if (made.isEmpty())
        return std::nullopt;
    // The existing notes come first and the new ones follow them.
    return data.copyWith({.notes = data.notes + made});
}

} // namespace ostrel
