/*
 * Tests two choice controls. A SegmentedControl always has one segment selected and emits chosen
 * only on a user change. A radio choice dialog, shown on an OverlayHost, answers with the row
 * pressed, or with none when closed. ask runs the dialog as a coroutine and writes the result
 * through a pointer. This lets the test drive the dialog with clicks and keys, then read the
 * answer after draining events.
 */
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/radio_choice_dialog.h"
#include "app/widgets/kit/segmented_control.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/screenshots.h"

#include <QSignalSpy>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class ChoiceControlsTest : public KitTest {
protected:
    SegmentedControl *themeControl()
    {
        auto *layout = new QVBoxLayout(window);
        // Segment buttons are named from the control's key plus the segment value, for example
        // "drawer-theme-dark".
        auto *control = new SegmentedControl(QStringLiteral("drawer-theme"), window);
        control->addSegment(QStringLiteral("system"), QStringLiteral("System"));
        control->addSegment(QStringLiteral("light"), QStringLiteral("Light"));
        control->addSegment(QStringLiteral("dark"), QStringLiteral("Dark"));
        layout->addWidget(control);
        // The stretch keeps the control at its natural height at the top of the window.
        layout->addStretch();
        control->show();
        return control;
    }
};

// The outer optional stays empty until the dialog returns; the inner one is empty when the dialog
// closed without a row.
QCoro::Task<> ask(OverlayHost *host, QString current, std::optional<std::optional<QString>> *out)
{
    QList<RadioChoice> rows{{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("drawer-language-en")},
                            {QStringLiteral("nw"), QStringLiteral("Norvan"), QStringLiteral("drawer-language-nw")}};
    *out = co_await showRadioChoiceDialog(host, QStringLiteral("Language"), rows, current);
}

} // namespace

TEST_F(ChoiceControlsTest, ASegmentedControlKeepsExactlyOneSelected)
{
    SegmentedControl *control = themeControl();
    QSignalSpy chosen(control, &SegmentedControl::chosen);
    // The first segment added is selected from the start.
    EXPECT_EQ(control->selected(), "system");

    control->setSelected(QStringLiteral("dark"));
    EXPECT_EQ(control->selected(), "dark");
    // setSelected changes the selection without emitting chosen.
    EXPECT_EQ(chosen.count(), 0) << "showing a selection is not a choice";

    QTest::mouseClick(find<SegmentButton>("drawer-theme-dark"), Qt::LeftButton);
    EXPECT_EQ(control->selected(), "dark") << "pressing the selected segment keeps it";
    EXPECT_EQ(chosen.count(), 0);

    QTest::mouseClick(find<SegmentButton>("drawer-theme-light"), Qt::LeftButton);
    EXPECT_EQ(control->selected(), "light");
    ASSERT_EQ(chosen.count(), 1);
    // The signal's first argument is the chosen segment's value.
    EXPECT_EQ(chosen.at(0).at(0).toString(), "light");
    int checked = 0;
    for (SegmentButton *segment : control->segments())
        checked += segment->isChecked();
    EXPECT_EQ(checked, 1);

    find<SegmentButton>("drawer-theme-light")->setFocus(Qt::TabFocusReason);
    // Right arrow moves the selection one segment on; the key goes to whichever widget holds
    // focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(control->selected(), "dark");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(control->selected(), "dark") << "the last segment stays";
    saveScreenshot(window, "segmented_control_light");
    ThemeApplier::apply(window, AppTheme::darkTheme());
    saveScreenshot(window, "segmented_control_dark");
}

TEST_F(ChoiceControlsTest, ARadioDialogAnswersTheRowPressedOrNone)
{
    OverlayHost *host = OverlayHost::of(window);
    std::optional<std::optional<QString>> answer;
    // ask is not awaited: it suspends on the dialog and resumes when a row is pressed or the
    // dialog closes.
    ask(host, QStringLiteral("nw"), &answer);
    drainEvents();
    auto *norvan = find<QAbstractButton>("drawer-language-nw");
    ASSERT_NE(norvan, nullptr);
    // The row for the current value starts checked.
    EXPECT_TRUE(norvan->isChecked());
    EXPECT_FALSE(find<QAbstractButton>("drawer-language-en")->isChecked());
    saveScreenshot(window, "radio_choice_dialog");
    QTest::mouseClick(find<QAbstractButton>("drawer-language-en"), Qt::LeftButton);
    drainEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<QString>(QStringLiteral("en")));

    answer.reset();
    ask(host, QStringLiteral("en"), &answer);
    drainEvents();
    // Escape closes the dialog, which yields an empty inner answer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    drainEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value()) << "closed without a row";

    answer.reset();
    // Deleting the closed dialogs' rows first means find by name can return only the new dialog's
    // rows.
    flushDeletes(); // the closed dialogs' rows
    ask(host, QStringLiteral("en"), &answer);
    drainEvents();
    // The current row takes focus when the dialog opens, so the arrow keys start from it.
    ASSERT_EQ(QApplication::focusWidget(), find<QAbstractButton>("drawer-language-en"))
        << "the current row has the keys, not " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Down moves to the next row and Return picks it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    drainEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<QString>(QStringLiteral("nw")));
}
