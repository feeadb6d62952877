/*
 * Checks the bar placed at the top of each page in a PageStack: its back button appears only on
 * pushed pages, a click on it goes through the page's back guard, a leading control stands in its
 * place, and added actions sit after the title. Pages are built by pageWithBar, and the fixture
 * starts the stack with one such page whose bar it keeps in firstBar.
 */
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/page_stack.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/screenshots.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Builds a page named key with the bar flush at its top and a stretch below it; when bar is given
// it receives the new bar, so a test can still reach it after the page is handed to a stack.
QWidget *pageWithBar(const QString &key, const QString &title, PageAppBar **bar = nullptr)
{
    auto *page = new QWidget;
    page->setObjectName(key);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *made = new PageAppBar(title);
    layout->addWidget(made);
    layout->addStretch();
    if (bar)
        *bar = made;
    return page;
}

class PageAppBarTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new PageStack(pageWithBar("first", "Notes", &firstBar), window);
        layout->addWidget(stack);
        stack->show();
    }
    PageStack *stack = nullptr;
    PageAppBar *firstBar = nullptr;
};

} // namespace

TEST_F(PageAppBarTest, BackShowsOnlyAboveTheFirstPageAndAsksTheGuard)
{
    EXPECT_FALSE(firstBar->backButton()->isVisible());

    PageAppBar *pushedBar = nullptr;
    QWidget *pushed = pageWithBar("pushed", "Versions", &pushedBar);
    stack->pushPage(pushed);
    drainEvents();
    ASSERT_TRUE(pushedBar->backButton()->isVisible());
    EXPECT_EQ(pushedBar->title(), "Versions");

    bool asked = false;
    // The guard returns false to refuse, so the click must leave the pushed page on top while
    // still having asked.
    setBackGuard(pushed, [&asked] {
        asked = true;
        return false;
    });
    QTest::mouseClick(pushedBar->backButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(asked);
    EXPECT_EQ(stack->top(), pushed) << "a refusing guard keeps the page";

    // An empty guard removes the refusal; the popped page goes by deferred deletion, hence
    // flushDeletes before the depth is counted.
    setBackGuard(pushed, {});
    QTest::mouseClick(pushedBar->backButton(), Qt::LeftButton);
    drainEvents();
    flushDeletes();
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(PageAppBarTest, ALeadingControlTakesTheBackButtonsPlaceAndActionsFollowTheTitle)
{
    PageAppBar *bar = nullptr;
    stack->pushPage(pageWithBar("pushed", "A title long enough to be cut when the window is narrow", &bar));
    auto *menu = makeIconButton(QStringLiteral("menu-here"), QStringLiteral("menu"));
    bar->setLeading(menu);
    auto *add = makeIconButton(QStringLiteral("add-here"), QStringLiteral("add"));
    bar->addAction(add);
    drainEvents();
    EXPECT_FALSE(bar->backButton()->isVisible());
    EXPECT_TRUE(menu->isVisible());
    // By their geometry edges, the order from left to right is leading control, then title, then
    // actions.
    EXPECT_LT(menu->geometry().right(), bar->titleLabel()->geometry().left());
    EXPECT_GT(add->geometry().left(), bar->titleLabel()->geometry().right());

    bar->setLeading(nullptr);
    drainEvents();
    flushDeletes();
    EXPECT_TRUE(bar->backButton()->isVisible());
    saveScreenshot(window, "page_app_bar");
}
