#pragma once

// What a reader is opened with; fixed for the life of one screen.

#include "app/core/asset_source.h"
#include "app/models/note.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

class BibleService;
class ProfileService;

struct ReaderInputs {
    QString bookId;  // lower case, "gen"
    int chapter = 1;
    ProfileService *profiles = nullptr;
    bool isAdmin = false; // offers the Korean comparison chip; passed on to every reader opened here
    std::optional<QStringList> translations; // base first; only a reader passes this to a reader
    std::optional<QString> focusVerse;       // scrolled into view once the chapter shows
    bool noteOpen = false;
    std::optional<Note> note;
    BibleService *bible = nullptr; // none: the app's shared service
    AssetSource *assets = nullptr; // for the parallel columns; none: the app's shared source
};

} // namespace ostrel
