#include "app/screens/passage_picker/show_passage_picker.h"

#include "app/screens/passage_picker/chapter_list_page.h"
#include "app/screens/passage_picker/dual_picker_page.h"
#include "app/services/bible/bible_service.h"
#include "app/widgets/kit/page_stack.h"

#include <QPointer>

#include <memory>

namespace ostrel {

namespace {

// The page of the stack that holds the widget, or nullptr (the widget is the stack itself, or
// stands outside its pages).
QWidget *pageHolding(const PageStack *stack, const QWidget *widget)
{
    for (QWidget *page : stack->pages()) {
        if (page == widget || page->isAncestorOf(widget))
            return page;
    }
    return nullptr;
}

} // namespace

QCoro::Task<> showPassagePicker(QWidget *context, BookMeta book, PassageChoice onSelected, BibleService *bible)
{
    PageStack *stack = context ? PageStack::of(context) : nullptr;
    if (!stack)
        co_return;
    const QPointer<PageStack> stackAlive(stack);
    const QPointer<QWidget> caller(pageHolding(stack, context));
    const bool hasCaller = !caller.isNull();

    const BibleService &service = *bible;
    QList<BookMeta> books = service.oldTestamentBooks() + service.newTestamentBooks();
    if (books.isEmpty())
        books = {book};

    // One choice at most: a second press before the page has gone reports nothing more.
    auto chosen = std::make_shared<bool>(false);
    PassageChoice choose = [stackAlive, caller, hasCaller, chosen, onSelected](const BookMeta &pick, int chapter) {
        if (*chosen)
            return;
        *chosen = true;
        if (stackAlive) {
            if (hasCaller && caller)
                stackAlive->popUntil(caller);
            else
                stackAlive->pop();
        }
        if (onSelected)
            onSelected(pick, chapter);
    };

    QWidget *page = nullptr;
    if (context->window()->width() >= kTwoColumnPickerMinWidth) {
        page = new DualPickerPage(std::move(books), book, std::move(choose));
    } else {
        page = new ChapterListPage(book, std::move(choose));
    }
    auto closed = stack->push<int>(page);
    co_await closed;
}

} // namespace ostrel
