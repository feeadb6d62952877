/*
 * Tests the app-menu button. appMenuButton returns a button only while an AppMenuScope on the
 * window asks for one, and AppMenuButtonSlot shows, hides and brings back a single button as that
 * scope changes. Each test provides scope values on the fixture's window, then checks the button's
 * name and its tooltip, taken from AppCopyScope. Clicks must run the action from the newest scope
 * value, not the one the button was built with.
 */
#include "app/l10n/app_copy_scope.h"
#include "app/widgets/app_menu_button_slot.h"
#include "app/widgets/app_menu_scope.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QToolButton>

#include <memory>

using namespace ostrel;
using namespace ostrel::test;

namespace {
class AppMenuTest : public KitTest {
protected:
    // English copy is provided before any button is made, so tooltips read "Menu" unless a test
    // switches the language.
    void SetUp() override
    {
        KitTest::SetUp();
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        // The page sits in the window's layout, so anything built under it lives inside the window
        // whose scopes each test provides.
        page = new QWidget(window);
        // The column is kept as the window's layout so the slot test can add its bar beside the
        // page later.
        column = new QVBoxLayout(window);
        column->addWidget(page);
        page->show();
    }
    QWidget *page = nullptr;
    QVBoxLayout *column = nullptr;
};
} // namespace

// With no scope at all there is no button, and a scope whose second value is false also gives
// none.
TEST_F(AppMenuTest, NoButtonOutsideTheScopeOrWhileItHidesIt)
{
    EXPECT_EQ(appMenuButton(page), nullptr);
    AppMenuScope::provide(window, {[] {}, false});
    EXPECT_EQ(appMenuButton(page), nullptr);
}

TEST_F(AppMenuTest, ButtonOpensTheMenuWithTheNewestAction)
{
    int opened = 0;
    AppMenuScope::provide(window, {[&opened] { opened += 1; }, true});
    // The test takes ownership of the returned button, so it is deleted when the test ends.
    std::unique_ptr<QToolButton> button(appMenuButton(page));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), "app-menu-button");
    EXPECT_EQ(button->toolTip(), "Menu");
    button->show();
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);

    // A new scope value changes what the same button runs, with no new button: 1 from the first
    // click plus 10 from this one gives 11.
    AppMenuScope::provide(window, {[&opened] { opened += 10; }, true}); // no rebuild
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(opened, 11);

    // Only a button made after the copy change is checked, and it reads the new language's menu
    // text.
    AppCopyScope::provide(window, AppCopy(UiLanguage::nw));
    std::unique_ptr<QToolButton> norvan(appMenuButton(page));
    EXPECT_EQ(norvan->toolTip(), AppCopy(UiLanguage::nw).menu());
}

// One slot follows three scope changes: no button, a shown button, a hidden one, and then the same
// button again.
TEST_F(AppMenuTest, SlotFollowsTheScope)
{
    int opened = 0;
    AppMenuScope::provide(window, {[&opened] { ++opened; }, false});
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    auto *slot = new AppMenuButtonSlot;
    row->addWidget(slot);
    column->addWidget(bar);
    bar->show();
    // While the scope says false, the slot holds no button and none exists anywhere under the
    // window.
    EXPECT_EQ(slot->button(), nullptr);
    EXPECT_EQ(find<QToolButton>("app-menu-button"), nullptr);

    AppMenuScope::provide(window, {[&opened] { ++opened; }, true}); // a narrow window
    // Without draining events the new button is not laid out yet and would not count as visible.
    drainEvents(); // lets the bar lay the new button out
    QToolButton *button = find<QToolButton>("app-menu-button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(slot->button(), button);
    EXPECT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, 1);

    AppCopyScope::provide(window, AppCopy(UiLanguage::nw));
    // The button already in place takes the new language's tooltip without being rebuilt.
    EXPECT_EQ(button->toolTip(), AppCopy(UiLanguage::nw).menu());

    // Turning the flag off drops the button from the slot but keeps the widget, hidden, so the
    // next true can return that same pointer.
    AppMenuScope::provide(window, {[&opened] { ++opened; }, false}); // wide: the rail has it
    EXPECT_EQ(slot->button(), nullptr);
    EXPECT_FALSE(button->isVisible());
    AppMenuScope::provide(window, {[&opened] { ++opened; }, true});
    EXPECT_EQ(slot->button(), button) << "the same button comes back";
}

// A slot built under a page that has no parent yet has no button, and it gets one once the page
// joins the window.
TEST_F(AppMenuTest, SlotMadeBeforeItsPageIsPlaced)
{
    AppMenuScope::provide(window, {[] {}, true});
    auto *loosePage = new QWidget; // built first, placed afterwards, like a pushed page
    auto *slot = new AppMenuButtonSlot(loosePage);
    EXPECT_EQ(slot->button(), nullptr);
    loosePage->setParent(page);
    loosePage->show();
    EXPECT_NE(slot->button(), nullptr);
}
