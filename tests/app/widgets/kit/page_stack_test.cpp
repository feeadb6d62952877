/*
 * Exercises PageStack, which shows only its top page over a first page that is never popped.
 * push<T> returns an awaitable that capture stores into a Pending; it resolves on a later event
 * loop turn with the value given to pop, or with no value when the page leaves any other way:
 * popUntil, replace, an answer of the wrong type, or the stack's deletion. Back requests from Esc,
 * Alt+Left and the mouse back button go through a page's back guard, while a programmatic pop
 * skips it, and a nested stack passes a request outward once it is at its first page.
 */
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/page_stack.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/log_capture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// An empty page named by key, so a test can look it up by object name, including to check that it
// has been deleted.
QWidget *page(const QString &key)
{
    auto *p = new QWidget;
    p->setObjectName(key);
    return p;
}

class PageStackTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        auto *layout = new QVBoxLayout(window);
        stack = new PageStack(page("first"), window);
        stack->setObjectName("stack");
        layout->addWidget(stack);
        stack->show();
    }
    PageStack *stack = nullptr;
};

} // namespace

TEST_F(PageStackTest, AwaitedPushResolvesWithThePopAnswer)
{
    Pending<int> pending;
    capture(stack->push<int>(page("second")), &pending);
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top()->objectName(), "second");
    EXPECT_TRUE(stack->top()->isVisible());
    EXPECT_FALSE(stack->firstPage()->isVisible());
    EXPECT_EQ(PageStack::of(stack->top()), stack);

    // pop returns true when a page was taken off, but the awaiting side only sees 42 once
    // drainEvents lets the loop turn.
    EXPECT_TRUE(stack->pop(42));
    EXPECT_FALSE(pending.done()) << "resumes on the next turn";
    drainEvents();
    ASSERT_TRUE(pending.done());
    EXPECT_EQ(*pending.result, 42);
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_TRUE(stack->firstPage()->isVisible());
    // The popped page goes by deferred deletion, so flushDeletes runs before it is looked up by
    // name.
    flushDeletes();
    EXPECT_EQ(find<QWidget>("second"), nullptr) << "a popped page is deleted";
}

#ifdef QT_NO_DEBUG
// In release builds an answer of the wrong type is logged and turned into no value; debug builds
// abort instead, as the death test in the other branch checks.
TEST_F(PageStackTest, PopWithoutAnswerOrOfAnotherTypeAnswersNone)
{
    LogCapture log;
    Pending<int> plain, wrongType;
    capture(stack->push<int>(page("a")), &plain);
    capture(stack->push<int>(page("b")), &wrongType);
    // This first pop answers the top page, b, so wrongType gets the qint64; plain is popped next
    // with no value and gets none.
    stack->pop(qint64(7)); // a qint64 where an int is awaited
    stack->pop();
    drainEvents();
    ASSERT_TRUE(plain.done() && wrongType.done());
    EXPECT_FALSE(plain.result->has_value());
    EXPECT_FALSE(wrongType.result->has_value());
    EXPECT_TRUE(log.contains("Answer of type long long where int was awaited")) << log.lines().join('\n').toStdString();
}
#else
TEST(AnswerDeathTest, AnswerOfAnotherTypeIsFatalInDebugBuilds)
{
    // Only debug builds compile this; answerAs must abort with a message naming the awaited type.
    EXPECT_DEATH(answerAs<int>(Answer(std::any(qint64(7)))), "where int was awaited");
}
#endif

TEST_F(PageStackTest, FirstPageIsNeverPopped)
{
    // The spy shows that a refused pop at the bottom emits no changed signal.
    QSignalSpy changed(stack, &PageStack::changed);
    EXPECT_FALSE(stack->canPop());
    EXPECT_FALSE(stack->pop());
    EXPECT_FALSE(stack->maybePop());
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PageStackTest, PopUntilDropsThePagesAboveAndEachAnswersNone)
{
    QWidget *a = page("a");
    stack->pushPage(a);
    Pending<int> b, c;
    capture(stack->push<int>(page("b")), &b);
    capture(stack->push<int>(page("c")), &c);
    QSignalSpy changed(stack, &PageStack::changed);

    // Two pages go in one call, and changed fires once for the whole drop rather than once per
    // page.
    stack->popUntil(a);
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top(), a);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(changed.count(), 1);
    drainEvents();
    // Both dropped awaiters resolve empty, again only after the event loop turns.
    ASSERT_TRUE(b.done() && c.done());
    EXPECT_FALSE(b.result->has_value());
    EXPECT_FALSE(c.result->has_value());

    QWidget stranger;
    stack->popUntil(&stranger); // not on the stack: nothing
    stack->popUntil(a);         // already on top: nothing
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(changed.count(), 1);
    // Popping down to the first page leaves depth 1, the floor.
    stack->popUntil(stack->firstPage());
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(PageStackTest, ReplaceTakesTheTopPlaceAndTheReplacedAnswersNone)
{
    Pending<int> old, fresh;
    capture(stack->push<int>(page("old")), &old);
    // replace swaps out the top page instead of pushing, so depth stays 2; old resolves empty
    // while fresh still waits for its own pop.
    capture(stack->replace<int>(page("new")), &fresh);
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top()->objectName(), "new");
    drainEvents();
    ASSERT_TRUE(old.done());
    EXPECT_FALSE(old.result->has_value());
    EXPECT_FALSE(fresh.done());
    stack->pop(5);
    drainEvents();
    EXPECT_EQ(*fresh.result, 5);
}

TEST_F(PageStackTest, BackKeysAndTheMouseBackButtonPop)
{
    // With the first page that makes four, so each of the three back inputs below drops exactly
    // one.
    for (int i = 0; i < 3; ++i)
        stack->pushPage(page(QString("p%1").arg(i)));
    QTest::keyClick(stack->top(), Qt::Key_Escape);
    EXPECT_EQ(stack->depth(), 3);
    QTest::keyClick(stack->top(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(stack->depth(), 2);
    QTest::mouseClick(stack->top(), Qt::BackButton);
    EXPECT_EQ(stack->depth(), 1);
    // Plain Left is not a back request.
    stack->pushPage(page("again"));
    QTest::keyClick(stack->top(), Qt::Key_Left);
    EXPECT_EQ(stack->depth(), 2);
}

TEST_F(PageStackTest, RefusedBackKeepsThePage)
{
    QWidget *guarded = page("guarded");
    auto *field = new QLineEdit(guarded);
    field->setObjectName("field");
    int asked = 0;
    bool allow = false;
    // The guard counts its calls and answers with allow, so the same page can first refuse and
    // later accept.
    setBackGuard(guarded, [&] {
        ++asked;
        return allow;
    });
    Pending<int> pending;
    capture(stack->push<int>(guarded), &pending);
    // Focus sits in a child field, showing that Esc from inside a page still reaches the stack's
    // back handling.
    field->setFocus();

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stack->top(), guarded);
    EXPECT_TRUE(stack->maybePop()) << "a refused request is still taken";
    EXPECT_EQ(stack->top(), guarded);

    allow = true;
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(stack->depth(), 1);
    drainEvents();
    EXPECT_TRUE(pending.done());
}

TEST_F(PageStackTest, ProgrammaticPopDoesNotAskTheGuard)
{
    QWidget *guarded = page("guarded");
    // The guard would refuse, yet pop does not consult it, so the depth still drops.
    setBackGuard(guarded, [] { return false; });
    stack->pushPage(guarded);
    EXPECT_TRUE(stack->pop());
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(PageStackTest, FirstPageGuardHearsBackAtTheBottom)
{
    // Like the home screen: at its first page the stack asks the page, which acts instead.
    int handled = 0;
    setBackGuard(stack->firstPage(), [&handled] {
        ++handled;
        return false;
    });
    // With only the first page there is nothing to pop, yet Esc still calls that page's guard
    // once.
    QTest::keyClick(stack->firstPage(), Qt::Key_Escape);
    EXPECT_EQ(handled, 1);
    setBackGuard(stack->firstPage(), {});
    EXPECT_FALSE(stack->maybePop()) << "without a guard the request goes on";
}

TEST_F(PageStackTest, InnerStackAtItsFirstPageLeavesBackToTheOuterStack)
{
    // The inner stack has no parent until the holder's layout adopts it, and PageStack::of on its
    // top must name the inner stack, not the outer one.
    auto *tab = new PageStack(page("tab-first"));
    tab->setObjectName("tab-stack");
    stack->pushPage(page("cover"));
    QWidget *holder = page("holder");
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->addWidget(tab);
    // The cover is dropped again, so once holder is pushed the outer stack has depth 2.
    stack->popUntil(stack->firstPage());
    stack->pushPage(holder);
    tab->pushPage(page("tab-second"));
    ASSERT_EQ(PageStack::of(tab->top()), tab);

    QTest::keyClick(tab->top(), Qt::Key_Escape);
    EXPECT_EQ(tab->depth(), 1) << "the inner stack pops first";
    EXPECT_EQ(stack->depth(), 2);
    QTest::keyClick(tab->top(), Qt::Key_Escape);
    EXPECT_EQ(stack->depth(), 1) << "then the outer stack hears it";
}

TEST_F(PageStackTest, EscLeavesAPageKeptOnItAndNothingAroundTakesIt)
{
    auto *tab = new PageStack(page("tab-first"));
    QWidget *holder = page("holder");
    (new QVBoxLayout(holder))->addWidget(tab);
    stack->pushPage(holder);
    QWidget *kept = page("kept");
    // Marking the page stops Esc from acting as a back request at either level, while Alt+Left and
    // the mouse back button still pop it, as the rest of the test shows.
    setKeptOnEscape(kept);
    tab->pushPage(kept);

    QTest::keyClick(kept, Qt::Key_Escape);
    EXPECT_EQ(tab->top(), kept);
    EXPECT_EQ(stack->top(), holder) << "the outer stack does not hear it either";
    QTest::keyClick(kept, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(tab->depth(), 1);
    // The first kept page is gone, so a fresh one is pushed and then marked.
    tab->pushPage(kept = page("kept again"));
    setKeptOnEscape(kept);
    QTest::mouseClick(kept, Qt::BackButton);
    EXPECT_EQ(tab->depth(), 1);
}

TEST_F(PageStackTest, FocusReturnsToThePageBeneathAfterPop)
{
    QWidget *form = page("form");
    auto *formLayout = new QVBoxLayout(form);
    auto *first = new QLineEdit(form);
    auto *second = new QLineEdit(form);
    formLayout->addWidget(first);
    formLayout->addWidget(second);
    stack->pushPage(form);
    second->setFocus();
    ASSERT_TRUE(second->hasFocus());

    // Pushing moves focus off the now hidden form into the stack; pop must then put it back on the
    // field that had it.
    stack->pushPage(page("cover"));
    EXPECT_FALSE(second->hasFocus());
    EXPECT_TRUE(stack->isAncestorOf(window->focusWidget()) || window->focusWidget() == stack);
    stack->pop();
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(PageStackTest, PagesStillOnAGoneStackAnswerNone)
{
    Pending<int> pending;
    capture(stack->push<int>(page("left")), &pending);
    // Deleting the stack while a page is still awaited must resolve that wait empty; the pointer
    // is nulled because it would otherwise dangle in the fixture.
    delete stack;
    stack = nullptr;
    drainEvents();
    ASSERT_TRUE(pending.done());
    EXPECT_FALSE(pending.result->has_value());
}
