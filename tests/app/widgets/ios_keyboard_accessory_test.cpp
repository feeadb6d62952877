/*
 * Tests how IosKeyboardAccessoryScope tracks registered fields and moves focus among them.
 * IosKeyboardField registers a line edit, with an order number, in the scope above it. The scope
 * sequences fields by that number and reports the focused field's index, or -1 when no registered
 * field has focus. The fixture adds each line edit to a vertical layout on the window.
 */
#include "app/widgets/ios_keyboard_accessory_scope.h"
#include "app/widgets/ios_keyboard_field.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class KeyboardFieldsTest : public KitTest {
protected:
    QLineEdit *field(const char *key, QWidget *parent)
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(key);
        parent->layout()->addWidget(edit);
        edit->show();
        return edit;
    }

    void SetUp() override
    {
        KitTest::SetUp();
        new QVBoxLayout(window);
    }
};

} // namespace

TEST_F(KeyboardFieldsTest, PreviousAndNextFollowTheFocusInFieldOrder)
{
    auto *scope = IosKeyboardAccessoryScope::provide(window);
    // second is created and laid out before first, so the order number given to IosKeyboardField,
    // not widget order, decides the sequence.
    QLineEdit *second = field("second", window);
    QLineEdit *first = field("first", window);
    auto *other = new QPushButton("other", window);
    window->layout()->addWidget(other);
    new IosKeyboardField(second, 2);
    new IosKeyboardField(first, 1);
    EXPECT_EQ(scope->fieldCount(), 2);

    // No registered field focused: nothing to move between.
    other->setFocus();
    drainEvents();
    EXPECT_EQ(scope->focusedIndex(), -1);
    EXPECT_FALSE(scope->canGoBack());
    EXPECT_FALSE(scope->canGoForward());
    // With no registered field focused, move does nothing and focus stays on the button.
    scope->move(+1);
    EXPECT_TRUE(other->hasFocus());

    first->setFocus();
    // No event drain is needed here: the index follows the focus change at once.
    EXPECT_EQ(scope->focusedIndex(), 0);
    EXPECT_FALSE(scope->canGoBack());
    EXPECT_TRUE(scope->canGoForward());

    scope->move(+1);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(scope->focusedIndex(), 1);
    EXPECT_TRUE(scope->canGoBack());
    EXPECT_FALSE(scope->canGoForward());
    scope->move(+1);
    EXPECT_TRUE(second->hasFocus()) << "no field after the last";
    scope->move(-1);
    EXPECT_TRUE(first->hasFocus());

    // dismiss clears focus from every widget; after the events run, the accessory widgets with
    // these names are gone.
    scope->dismiss();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    drainEvents();
    EXPECT_EQ(scope->focusedIndex(), -1);
    EXPECT_EQ(window->findChild<QWidget *>("ios-keyboard-accessory"), nullptr);
    EXPECT_EQ(window->findChild<QWidget *>("ios-keyboard-accessory-color"), nullptr);
}

TEST_F(KeyboardFieldsTest, ALoneFieldHasItsOwnScopeAndRegistersOnce)
{
    QLineEdit *lone = field("lone", window);
    // Created with no scope above it, the registrar gets a scope of its own.
    auto *registrar = new IosKeyboardField(lone, 1);
    IosKeyboardAccessoryScope *own = registrar->scope();
    ASSERT_NE(own, nullptr);
    // Setting the order again, whether to the same or a new value, does not add the field a second
    // time.
    registrar->setOrder(1);
    registrar->setOrder(3);
    EXPECT_EQ(own->fieldCount(), 1);
    lone->setFocus();
    EXPECT_EQ(own->focusedIndex(), 0);
    EXPECT_FALSE(own->canGoBack());
    EXPECT_FALSE(own->canGoForward());

    // Moved under a screen's scope, it registers there instead.
    auto *page = new QWidget(window);
    page->setLayout(new QVBoxLayout);
    auto *scope = IosKeyboardAccessoryScope::provide(page);
    // Moving the field into the page makes the registrar switch to the page's scope.
    page->layout()->addWidget(lone);
    EXPECT_EQ(registrar->scope(), scope);
    EXPECT_EQ(scope->fieldCount(), 1);
}

TEST_F(KeyboardFieldsTest, ReplacingOrRemovingAFieldUnregistersIt)
{
    auto *scope = IosKeyboardAccessoryScope::provide(window);
    QLineEdit *a = field("a", window);
    QLineEdit *b = field("b", window);
    auto *registrar = new IosKeyboardField(a, 1, window);
    a->setFocus();
    EXPECT_EQ(scope->focusedIndex(), 0);
    // Pointing the registrar at another edit drops the first one from the scope, so one field
    // remains.
    registrar->setFocusNode(b);
    EXPECT_EQ(scope->fieldCount(), 1);
    EXPECT_EQ(scope->focusedIndex(), -1) << "the focused field is no longer registered";
    b->setFocus();
    EXPECT_EQ(scope->focusedIndex(), 0);
    // Deleting the registrar unregisters its field.
    delete registrar;
    EXPECT_EQ(scope->fieldCount(), 0);
    EXPECT_EQ(scope->focusedIndex(), -1);
}
