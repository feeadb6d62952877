#pragma once

// Opens the passage picker for a book as a full page on the page stack that holds `context`:
// the two-column page (books and chapters) on windows at least 600 wide, else the chapters of
// the book alone. A choice first closes the picker (back to the page that opened it) and then
// calls `onSelected` once, so whatever it pushes lands on that page; going back calls nothing.
// Completes when the picker page has closed either way.
//
//   fireAndForget(showPassagePicker(this, book, [stack](const BookMeta &b, int chapter) { ... }), prefix);

#include "app/models/bible_index.h"

#include <QCoroTask>

#include <functional>

class QWidget;

namespace ostrel {

class BibleService;

using PassageChoice = std::function<void(const BookMeta &book, int chapter)>;

// Windows at least this wide get the two-column page.
inline constexpr int kTwoColumnPickerMinWidth = 600;

// The books offered are the current translation's (Old then New Testament) of `bible`, or
// `book` alone while that has none.
QCoro::Task<> showPassagePicker(QWidget *context, BookMeta book, PassageChoice onSelected, BibleService *bible);

} // namespace ostrel
