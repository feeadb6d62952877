#pragma once

#include "app/models/profile_data.h"
#include "app/models/verse_reference.h"

#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

// Moves old verse memos into notes: each memo with content becomes the note "memo-<id>",
// titled by `titleFor` (the reference's display text), unless that note already exists or a
// "notes" deletion record names it. The memos stay in the data.
//
// Returns std::nullopt when nothing changed (no memos, or every memo skipped), so the caller
// writes the data back only on a change; otherwise the data with the new notes appended in
// memo order. Running it again on its own result gives std::nullopt.
std::optional<ProfileData> migrateMemosToNotes(const ProfileData &data,
                                               const std::function<QString(const VerseReference &)> &titleFor);

} // namespace ostrel
