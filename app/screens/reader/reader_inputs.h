#pragma once

// What a reader is opened with; fixed for the life of one screen. The services it works on
// come apart, in the screens' handle (screen_services.h).

#include "app/models/note.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

struct ReaderInputs {
    QString bookId;  // lower case, "gen"
    int chapter = 1;
    std::optional<QStringList> translations; // base first; only a reader passes this to a reader
    std::optional<QString> focusVerse;       // scrolled into view once the chapter shows
    bool noteOpen = false;
    std::optional<Note> note;
};

} // namespace ostrel
