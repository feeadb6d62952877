/*
 * Checks takeWheelOnlyWhenFocused on a drop-down, a spin box and a slider: while unfocused the
 * control leaves its value alone and the wheel scrolls the surrounding page; once focused it takes
 * the wheel and the page stays put. Each test builds a fresh ScrollingPage per control kind, which
 * shows and activates a real window, since focus only sticks in the active window.
 */
#include "app/widget_tree/focused_wheel.h"
#include "tests/support/run_task.h"
#include "tests/support/wheel.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ostrel;
using ostrel::test::turnWheel;

namespace {

// Pairs a factory with a reader of that control's value; each reader casts to the type its own
// factory builds.
struct ValueControl {
    const char *name;
    std::function<QWidget *()> make;
    std::function<int(QWidget *)> value;
};

const ValueControl kControls[] = {
    {"drop-down",
     [] {
         auto *combo = new QComboBox;
         combo->addItems({"one", "two", "three"});
         return combo;
     },
     [](QWidget *w) { return static_cast<QComboBox *>(w)->currentIndex(); }},
    {"spin box",
     [] {
         auto *spin = new QSpinBox;
         spin->setValue(50);
         return spin;
     },
     [](QWidget *w) { return static_cast<QSpinBox *>(w)->value(); }},
    {"slider",
     [] {
         auto *slider = new QSlider(Qt::Horizontal);
         slider->setRange(0, 100);
         slider->setValue(50);
         return slider;
     },
     [](QWidget *w) { return static_cast<QSlider *>(w)->value(); }},
};

// A page taller than its window, scrolled by the wheel, with the control in its middle and a
// button that can hold the focus instead.
struct ScrollingPage {
    std::unique_ptr<QScrollArea> area = std::make_unique<QScrollArea>();
    QWidget *control = nullptr;
    QWidget *other = nullptr;

    explicit ScrollingPage(const ValueControl &kind)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        // The 600-pixel spacings above and below make the content taller than the 400-high area,
        // so there is room to scroll both ways.
        column->addSpacing(600);
        control = kind.make();
        column->addWidget(control);
        // A second focusable widget that can take the focus away from the control.
        other = new QSpinBox;
        column->addWidget(other);
        column->addSpacing(600);
        area->setWidget(content);
        area->setWidgetResizable(true);
        area->resize(300, 400);
        // The behaviour under test is switched on before the window is shown.
        takeWheelOnlyWhenFocused(control);
        area->show();
        // Focus is only granted in the active window, so the test waits for activation before
        // setting it.
        QApplication::setActiveWindow(area.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(area.get()));
        // The control is scrolled into view, so the wheel is turned over it and the page still has
        // room to scroll further down.
        area->ensureWidgetVisible(control);
        test::drainEvents();
    }

    // The vertical scroll bar's value is the page's scroll position.
    int scrolled() const { return area->verticalScrollBar()->value(); }
};

} // namespace

TEST(FocusedWheel, AControlWithoutTheFocusLetsTheWheelScrollThePage)
{
    for (const ValueControl &kind : kControls) {
        SCOPED_TRACE(kind.name);
        ScrollingPage page(kind);
        page.other->setFocus();
        ASSERT_FALSE(page.control->hasFocus());
        const int value = kind.value(page.control);
        const int before = page.scrolled();
        turnWheel(page.control, 1);
        EXPECT_EQ(kind.value(page.control), value);
        EXPECT_GT(page.scrolled(), before);
        // A wheel over the control must not pull the focus to it, and its policy must exclude
        // wheel focus.
        EXPECT_FALSE(page.control->hasFocus()) << "the wheel gives it no focus";
        EXPECT_NE(page.control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
    }
}

TEST(FocusedWheel, AFocusedControlTakesTheWheel)
{
    for (const ValueControl &kind : kControls) {
        SCOPED_TRACE(kind.name);
        ScrollingPage page(kind);
        page.control->setFocus();
        ASSERT_TRUE(page.control->hasFocus());
        const int value = kind.value(page.control);
        const int before = page.scrolled();
        turnWheel(page.control, 1);
        // The value changes and the page does not move.
        EXPECT_NE(kind.value(page.control), value);
        EXPECT_EQ(page.scrolled(), before);
    }
}
