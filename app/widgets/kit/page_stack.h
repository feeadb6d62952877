#pragma once

// A stack of pages: the first page stays; pushed pages cover it and go away when popped.
// Only the top page shows; the pages beneath keep their state. A pushed page can be
// awaited for the answer it is popped with (none when it is popped without one, replaced
// or dropped with the stack).
//
//   auto page = new ReaderScreen(...);
//   std::optional<int> verse = co_await stack->push<int>(page);   // in a coroutine
//   stack->pushPage(page);                                         // not awaited
//   PageStack::of(this)->pop(12);                                  // from inside the page
//
// Back requests (Esc, Alt+Left, the Back key, the mouse's back button) that reach the stack
// from the focused page ask maybePop(). A stack that cannot take the request (its first
// page shows and lets it through) leaves it to the widgets around it, so an enclosing
// stack hears it next. The stack takes ownership of its pages and deletes popped ones.

#include "app/core/completion.h"
#include "app/widgets/kit/answer.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace ostrel {

class PageStack : public QWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget *firstPage, QWidget *parent = nullptr);
    ~PageStack() override;

    // The nearest stack that holds the widget, or nullptr.
    static PageStack *of(const QWidget *widget);

    int depth() const { return static_cast<int>(m_entries.size()); }
    bool canPop() const { return depth() > 1; }
    QWidget *top() const;
    QWidget *firstPage() const;
    QList<QWidget *> pages() const;

    // Pushes the page and waits for its answer.
    template <class T>
    QCoro::Task<std::optional<T>> push(QWidget *page)
    {
        return awaitAnswer<T>(pushEntry(page));
    }
    // Pushes the page without waiting for it.
    void pushPage(QWidget *page);

    // Puts the page in the top page's place; the replaced page answers none.
    template <class T>
    QCoro::Task<std::optional<T>> replace(QWidget *page)
    {
        return awaitAnswer<T>(replaceEntry(page));
    }
    void replacePage(QWidget *page);

    // Pops the top page, which answers none (or `answer`). The first page is never popped:
    // then nothing happens and the result is false. The guard is not asked.
    bool pop();
    template <class T>
    bool pop(T answer)
    {
        return popWith(std::any(std::move(answer)));
    }

    // Pops every page above `page`; each answers none. Does nothing when the page is not
    // on this stack.
    void popUntil(QWidget *page);

    // A back request: asks the top page's back guard (it may refuse and act), then pops when
    // a page can go. Returns whether the stack took the request.
    bool maybePop();

signals:
    // After a push, a pop or a replacement (once per operation).
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> page;
        Completion<Answer> answer;
        QPointer<QWidget> focusBeforeCover; // restored when the page shows again
    };

    Completion<Answer> pushEntry(QWidget *page);
    Completion<Answer> replaceEntry(QWidget *page);
    bool popWith(Answer answer);
    void addPage(QWidget *page);
    void dropEntry(Entry entry, Answer answer);
    bool ownsFocus() const;
    void showTop(bool focusHere, QPointer<QWidget> restoreFocus);

    QStackedLayout *m_layout = nullptr;
    QList<Entry> m_entries;
};

} // namespace ostrel
