// The kit's button base: Return, Enter and Space press every kind of kit button once, a held
// key once, a key with Ctrl not at all; the mouse's coming and going shows; a focused push
// button of each role draws the shared ring without the base style's box.

#include "app/theme/focus_ring.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/chips.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/list_row.h"
#include "app/widgets/kit/segmented_control.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/keyboard_checks.h"
#include "tests/support/screenshots.h"

#include <QEnterEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// A button that paints itself, as the app's own controls do.
class PaintedButton : public KitButton {
public:
    using KitButton::KitButton;
    // Counts paintEvent calls, so the hover test can see that an enter event led to a repaint;
    // nothing resets it.
    int paints = 0;

protected:
    // Counts instead of drawing, so a repaint can be observed while the button stays blank.
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Each test places its buttons in one vertical column on the shared window, so every button gets a
// real geometry and can take focus.
class KitButtonTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The layout is installed on the window itself, and each later add() appends to it in
        // order.
        column = new QVBoxLayout(window);
    }

    // Lays the button into the column, shows it and drains events, so layout and show handling are
    // done before keys or mouse events arrive. It returns the same pointer with the type it was
    // given.
    template <class T>
    T *add(T *button)
    {
        column->addWidget(button);
        button->show();
        drainEvents();
        return button;
    }

    QVBoxLayout *column = nullptr;
};

} // namespace

TEST_F(KitButtonTest, ReturnEnterAndSpacePressEveryKindOnce)
{
    // make builds a fresh button parented to the widget it is passed. Each kind is built, checked
    // and deleted in turn, so only one of them is ever in the window.
    struct Kind {
        const char *name;
        std::function<QAbstractButton *(QWidget *)> make;
    };
    const std::vector<Kind> kinds{
        {"text push button", [](QWidget *p) { return new PushButton("Not now", p); }},
        {"outlined push button",
         [](QWidget *p) {
             auto *b = new PushButton("Mark all read", p);
             setThemeRole(b, ThemeRole::outlinedButton);
             return b;
         }},
        {"icon button", [](QWidget *p) { return new ToolButton(p); }},
        {"chip", [](QWidget *p) { return new ChoiceChip("WEB", "chip", p); }},
        {"list row", [](QWidget *p) { return new ListRow("row", {}, "Language", {}, p); }},
        {"painted button", [](QWidget *p) { return new PaintedButton(p); }},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        QAbstractButton *button = add(kind.make(window));
        int clicks = 0;
        // clicks is captured by reference. The button is the connection's context, so the
        // connection goes away when the button is deleted at the end of the loop.
        QObject::connect(button, &QAbstractButton::clicked, button, [&clicks] { ++clicks; });
        // Tab reason imitates real keyboard focus. The ASSERT stops this kind early, because key
        // clicks on an unfocused button would prove nothing.
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());

        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(clicks, 1);
        // Enter comes from the keypad, so it carries KeypadModifier; the count must still rise by
        // exactly one, from 1 to 2.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(clicks, 2);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(clicks, 3);
        // A held Return presses once; with Ctrl it is somebody else's shortcut.
        QTest::keyPress(button, Qt::Key_Return);
        // The last argument marks the event as an auto-repeat. Across press, repeat and release
        // the count may only go from 3 to 4.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(button, &repeat);
        QTest::keyRelease(button, Qt::Key_Return);
        EXPECT_EQ(clicks, 4);
        // Ctrl+Return must leave the count at 4.
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(clicks, 4);
        // Deleting the button also takes it out of the layout, so the next kind is alone in the
        // window.
        delete button;
    }
}

TEST_F(KitButtonTest, TheMouseComingAndGoingShows)
{
    auto *button = add(new PaintedButton(window));
    // Gives the button a size, so the point (4, 4) used below lies inside it.
    button->resize(80, 40);
    drainEvents();
    EXPECT_FALSE(button->hovered());
    // A snapshot of the paint count, so only paints that follow the enter event are counted.
    const int before = button->paints;
    // Local, scene and global positions all name the same point; the global one is mapped from the
    // button so that it matches where the button is.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(button, &enter);
    // Drains events so the repaint scheduled by the enter event runs before paints is compared.
    drainEvents();
    EXPECT_TRUE(button->hovered());
    EXPECT_GT(button->paints, before);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    // No drain here: the leave event must clear the hover state at once.
    EXPECT_FALSE(button->hovered());

    // Hidden under the mouse it gets no leave: it must not come back shaded.
    QApplication::sendEvent(button, &enter);
    // The button is hidden and shown again with no leave event in between; after show, hovered()
    // must be false.
    button->hide();
    button->show();
    EXPECT_FALSE(button->hovered());
}

TEST_F(KitButtonTest, AFocusedPushButtonOfEachRoleShowsTheSharedRing)
{
    struct Role {
        const char *name;
        const char *role; // none: a text button
    };
    // A null role skips setThemeRole, so that button keeps the plain text-button look.
    const std::vector<Role> roles{{"text", nullptr},
                                  {"filled", ThemeRole::filledButton},
                                  {"outlined", ThemeRole::outlinedButton},
                                  {"error", ThemeRole::errorButton}};
    // A button that holds focus before each capture, so the Tab below moves focus onto the button
    // under test.
    auto *away = add(new PushButton("elsewhere", window));
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        ThemeApplier::apply(window, theme);
        for (const Role &r : roles) {
            // Traces read, for example, "filled dark".
            SCOPED_TRACE(std::string(r.name) + (theme.brightness == Brightness::dark ? " dark" : " light"));
            auto *button = add(new PushButton("Create a profile", window));
            if (r.role)
                setThemeRole(button, r.role);
            button->setMinimumHeight(48);
            drainEvents();
            away->setFocus(Qt::TabFocusReason);
            drainEvents();
            // The baseline image, taken while away has focus, that findRing compares with the
            // focused image.
            const QImage rest = lookOf(button);
            // By Tab, as a user moves: the base style marks only keyboard moves.
            QTest::keyClick(away, Qt::Key_Tab);
            ASSERT_TRUE(button->hasFocus());
            drainEvents();
            const QImage focused = lookOf(button);
            saveScreenshot(button, QStringLiteral("kit_button_focus_%1_%2")
                                       .arg(r.name, theme.brightness == Brightness::dark ? "dark" : "light"));
            const RingCheck ring = findRing(rest, focused);
            EXPECT_TRUE(ring.drawn) << qPrintable(ring.why);
            // The ring colour must reach a contrast of at least 3.0 against the colour under it;
            // the message names both colours.
            EXPECT_GE(ring.contrast, 3.0) << qPrintable(ring.color.name() + " on " + ring.under.name());
            // Deleting the button leaves away and the next role's button as the only two, so Tab
            // again lands where the next iteration expects.
            delete button;
        }
    }
}
