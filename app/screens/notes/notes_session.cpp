/*
 * Keeps a sorted copy of the profile's notes and an id-to-position index. reload rebuilds both
 * whenever the notes or the profile change. It then emits the ids of notes that are new or unequal
 * to their earlier copy. Ids of removed notes never appear in that set; the list learns of them
 * from its new rows.
 */
#include "app/screens/notes/notes_session.h"

#include "app/services/profiles/profile_service.h"

#include <algorithm>

namespace ostrel {

NotesSession::NotesSession(ProfileService *profiles, QObject *parent) : QObject(parent), m_profiles(profiles)
{
    if (profiles) {
        connect(profiles, &ProfileService::partsChanged, this, [this](ProfileService::Changes parts) {
            // Changes to other parts of the profile cause no reload.
            if (parts & (ProfileService::Change::notes | ProfileService::Change::profile))
                reload();
        });
    }
    reload();
}

std::optional<Note> NotesSession::note(const QString &id) const
{
    const auto it = m_indexById.constFind(id);
    return it == m_indexById.constEnd() ? std::nullopt : std::optional<Note>(m_notes[*it]);
}

void NotesSession::reload()
{
    QList<Note> notes = m_profiles ? m_profiles->notes() : QList<Note>{};
    // stable_sort with isAfter puts the newest first and keeps the stored order among equal times.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note &a, const Note &b) { return a.updatedAt.isAfter(b.updatedAt); });

    QSet<QString> changed;
    QHash<QString, qsizetype> indexById;
    indexById.reserve(notes.size());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const Note &note = notes[i];
        indexById.insert(note.id, i);
        const auto before = m_indexById.constFind(note.id);
        // The comparison is by content, so a note that only moved position is not reported as
        // changed.
        if (before == m_indexById.constEnd() || !(m_notes[*before] == note))
            changed.insert(note.id);
    }
    m_notes = std::move(notes);
    m_indexById = std::move(indexById);
    emit notesChanged(changed);
}

} // namespace ostrel
