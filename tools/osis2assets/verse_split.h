#pragma once

// Divides a verse that the source holds under one number although the translation numbers it
// as several (SWORD's verse scheme has no room for them, so the export runs them together).

#include "tools/osis2assets/bible_text.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel::osis {

// The verse and, from each start on, the next verse number: starts are the opening words of
// the verses that follow, in order, each found once in the verse's text, after a space.
// Notes stay after the text they follow; headings stay on the first verse. On failure, none
// and *error says why.
std::optional<QList<Verse>> splitVerse(const Verse &verse, const QStringList &starts, QString *error);

} // namespace ostrel::osis
