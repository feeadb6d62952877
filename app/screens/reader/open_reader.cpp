/*
 * Turns an opener's request into the reader's inputs, makes the reader screen, and either pushes
 * it onto the page stack or puts it in the top page's place.
 */
#include "app/screens/reader/open_reader.h"

#include "app/screens/reader/reader_screen.h"
#include "app/widgets/kit/page_stack.h"

namespace ostrel {

ReaderScreen *openReader(PageStack &stack, const ScreenServices &services, ReaderRequest request,
                         ReaderOpening opening)
{
    // The request is taken by value, so its strings and note are moved out rather than copied.
    ReaderInputs inputs;
    inputs.bookId = std::move(request.bookId);
    inputs.chapter = request.chapter;
    inputs.focusVerse = std::move(request.focusVerse);
    inputs.noteOpen = request.noteOpen;
    inputs.note = std::move(request.note);
    auto *reader = new ReaderScreen(services, std::move(inputs));
    if (opening == ReaderOpening::replace)
        stack.replacePage(reader);
    else
        stack.pushPage(reader);
    return reader;
}

} // namespace ostrel
