#pragma once

// The one way in to the reader: every screen that opens one says what to show and which
// services the reader works on; the reader's inputs are filled here alone, so no opener can
// leave a service out.

#include "app/models/note.h"

#include <QString>

#include <optional>

namespace ostrel {

class AssetSource;
class BibleService;
class PageStack;
class ProfileService;
class ReaderScreen;

// The services a reader works on; an opener hands on the ones it was given.
struct ReaderServices {
    ProfileService *profiles = nullptr;
    BibleService *bible = nullptr; // none: the app's shared service
    AssetSource *assets = nullptr; // for the parallel columns; none: the app's shared source
};

// What an opener asks the reader to show.
struct ReaderRequest {
    QString bookId; // lower case, "gen"
    int chapter = 1;
    std::optional<QString> focusVerse; // scrolled into view once the chapter shows
    bool noteOpen = false;
    std::optional<Note> note;
    bool isAdmin = false;
};

enum class ReaderOpening { push, replace };

// Pushes the reader onto the stack, or puts it in the top page's place; returns it.
ReaderScreen *openReader(PageStack &stack, const ReaderServices &services, ReaderRequest request,
                         ReaderOpening opening);

} // namespace ostrel
