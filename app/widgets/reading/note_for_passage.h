#pragma once

#include "app/models/note.h"

#include <QList>
#include <QString>

#include <optional>

namespace ostrel {

class ProfileService;

// The note that belongs to a chapter: of the notes that link any verse of it, the one updated
// last (the earlier in the list on a tie); none when no note links it.
std::optional<Note> noteForPassage(const QList<Note> &notes, const QString &bookId, int chapter);
// The same among the active profile's notes.
std::optional<Note> noteForPassage(const ProfileService &profiles, const QString &bookId, int chapter);

} // namespace ostrel
