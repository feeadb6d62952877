#pragma once

// The notes list's state: the active profile's notes with the latest change first, following
// every change of the profile's notes. It says which notes are new or changed, so the list
// shows those cards again and leaves the others as they are.

#include "app/models/note.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

namespace ostrel {

class ProfileService;

class NotesSession : public QObject {
    Q_OBJECT
public:
    explicit NotesSession(ProfileService *profiles, QObject *parent = nullptr);

    // By updatedAt, newest first; notes of the same time keep their stored order. None
    // without an active profile.
    const QList<Note> &notes() const { return m_notes; }
    std::optional<Note> note(const QString &id) const;

signals:
    // The list changed; `changed` holds the ids of the notes that are new or differ.
    void notesChanged(const QSet<QString> &changed);

private:
    void reload();

    QPointer<ProfileService> m_profiles;
    QList<Note> m_notes;
    QHash<QString, qsizetype> m_indexById;
};

} // namespace ostrel
