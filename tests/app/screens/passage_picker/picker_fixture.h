/*
 * Sets up the passage picker on a shown window for tests: SetUp builds a page stack over a
 * focusable home page and loads the Bible index from the source tree before any test runs. open()
 * sizes the window, starts showPassagePicker from home or from a given context, and records each
 * reported choice together with the page on top at that moment. A wrapper task sets finished when
 * the picker's task ends, and key() looks widgets up only under the top page.
 */
#pragma once

// The passage picker on a shown window: a page stack whose first page ("home-page") opens it,
// over the Bible index of the repository (66 books).

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/passage_picker/dual_picker_page.h"
#include "app/screens/passage_picker/picker_book_list.h"
#include "app/screens/passage_picker/picker_chapter_list.h"
#include "app/screens/passage_picker/show_passage_picker.h"
#include "app/services/bible/bible_service.h"
#include "app/widgets/kit/page_stack.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QVBoxLayout>

#include <memory>

namespace ostrel::test {

struct Choice {
    QString bookId;
    int chapter = 0;
};

class PickerTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // English comes first, so expected strings such as "Choose a chapter" match; tests switch
        // language later.
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        home = new QWidget;
        home->setObjectName("home-page");
        // StrongFocus lets the home page hold keyboard focus.
        home->setFocusPolicy(Qt::StrongFocus);
        stack = new PageStack(home, window);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        // The index must be loaded before book() is used, and every test reads its metadata
        // through it.
        runTask(bible.loadIndex());
    }

    BookMeta book(const QString &id) const { return bible.getBookById(id).value(); }

    // Opens the picker from the home page; its end and its choices are recorded.
    void open(const BookMeta &start, QSize size = {800, 600}, QWidget *context = nullptr)
    {
        // Resizing and draining before the picker opens matters, because the page it opens depends
        // on the window width.
        window->resize(size);
        drainEvents();
        // Reset for each opening, since tests open the picker several times.
        finished = false;
        auto task = showPassagePicker(
            context ? context : home, start,
            [this](const BookMeta &b, int chapter) {
                choices.push_back({b.id, chapter});
                // Taken at the moment of reporting, so tests can tell whether the picker had
                // already been popped.
                topWhenChosen = stack->top();
                if (onChoice)
                    onChoice();
            },
            &bible);
        track(std::move(task));
        drainEvents();
    }

    QCoro::Task<> trackTask(QCoro::Task<> task)
    {
        co_await task;
        // Reached only after the awaited picker task ends, whether by a choice or by going back.
        finished = true;
    }
    void track(QCoro::Task<> task) { fireAndForget(trackTask(std::move(task)), "picker: "); }

    template <class T = QWidget>
    T *key(const QString &name) const
    {
        // Searching under the top page only keeps the widgets of covered pages out of reach.
        return stack->top() ? stack->top()->findChild<T *>(name) : nullptr;
    }

    void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drainEvents();
    }

    void press(Qt::Key keyCode)
    {
        // Falls back to the window when nothing has focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, keyCode);
        drainEvents();
    }

    // Declared before bible, which takes its address, because members initialise in declaration
    // order.
    FileAssetSource files{QStringLiteral(OSTREL_SOURCE_DIR)};
    BibleService bible{&files};
    QWidget *home = nullptr;
    PageStack *stack = nullptr;
    std::vector<Choice> choices;
    QWidget *topWhenChosen = nullptr;
    std::function<void()> onChoice;
    bool finished = false;
};

} // namespace ostrel::test
