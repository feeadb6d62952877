/*
 * Checks the switch widgets and the time picker in the window that KitTest provides. The first
 * test lays out a bare toggle and a titled row. It checks them by mouse click, by Space, and by
 * the row's clicked signal, then checks how the row sizes itself once its subtitle is emptied. The
 * second test opens the picker twice through Pending: once it answers a typed time with Return,
 * and once it cancels with Escape.
 */
#include "app/widgets/kit/switch_row.h"
#include "app/widgets/kit/time_picker.h"
#include "app/widgets/kit/toggle_switch.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class Switches : public KitTest {};

TEST_F(Switches, ClickAndSpaceToggle)
{
    auto *layout = new QVBoxLayout(window);
    auto *toggle = new ToggleSwitch(window);
    auto *row = new SwitchRow("Verse notifications", "On from the start.", window);
    layout->addWidget(toggle);
    layout->addWidget(row);
    layout->addStretch(1);
    // Lets the layout run so the widgets have their sizes before the clicks below aim at points
    // inside them.
    drainEvents();
    QSignalSpy clicked(row, &SwitchRow::clicked);

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->focusPolicy(), Qt::TabFocus) << "a click leaves the focus where it is";

    // Anywhere on the row, its texts included.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->titleLabel()->geometry().center());
    EXPECT_TRUE(row->isChecked());
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Space);
    EXPECT_FALSE(row->isChecked());
    // The first emission came from the mouse click on the title, the second from Space.
    ASSERT_EQ(clicked.size(), 2);
    // The argument is the row's state after the toggle, so the Space press that unchecked it sends
    // false.
    EXPECT_EQ(clicked[1][0].toBool(), false);

    // An empty subtitle must hide its label, and the height for a width of 200 must still cover
    // the minimum size hint.
    row->setSubtitle({});
    EXPECT_FALSE(row->subtitleLabel()->isVisibleTo(row));
    EXPECT_GE(row->heightForWidth(200), row->minimumSizeHint().height());
}

class Picker : public KitTest {};

TEST_F(Picker, AnswersTheTimeOrNone)
{
    Pending<QTime> answer;
    // The picker starts at 21:00; capture stores the answer in the Pending once the picker closes.
    capture(TimePicker::show(window, QTime(21, 0), {"Pick a time", "Cancel", "Done"}), &answer);
    drainEvents();
    auto *field = find<QTimeEdit>("time-picker-field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->time(), QTime(21, 0));
    EXPECT_TRUE(field->hasFocus()) << "ready to type";
    field->setTime(QTime(6, 45));
    QTest::keyClick(field, Qt::Key_Return);
    drainEvents();
    ASSERT_TRUE(answer.done());
    EXPECT_EQ(*answer.result, QTime(6, 45));

    // Runs pending deletions so the first picker's field is gone before a field with the same name
    // is looked up again.
    flushDeletes();
    Pending<QTime> cancelled;
    capture(TimePicker::show(window, QTime(7, 30), {"Pick a time", "Cancel", "Done"}), &cancelled);
    drainEvents();
    QTest::keyClick(find<QTimeEdit>("time-picker-field"), Qt::Key_Escape);
    drainEvents();
    ASSERT_TRUE(cancelled.done());
    // A cancel still finishes the Pending, but with an empty optional rather than a time.
    EXPECT_EQ(*cancelled.result, std::nullopt);
}

} // namespace
