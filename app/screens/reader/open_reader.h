#pragma once

// The one way in to the reader: every screen that opens one says what to show and hands on the
// services it works on itself (screen_services.h), so no opener can leave a service out.

#include "app/models/note.h"

#include <QString>

#include <optional>

namespace ostrel {

class PageStack;
class ReaderScreen;
struct ScreenServices;

// What an opener asks the reader to show.
struct ReaderRequest {
    QString bookId; // lower case, "gen"
    int chapter = 1;
    std::optional<QString> focusVerse; // scrolled into view once the chapter shows
    bool noteOpen = false;
    std::optional<Note> note;
};

enum class ReaderOpening { push, replace };

// Pushes the reader onto the stack, or puts it in the top page's place; returns it.
ReaderScreen *openReader(PageStack &stack, const ScreenServices &services, ReaderRequest request,
                         ReaderOpening opening);

} // namespace ostrel
