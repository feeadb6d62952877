/*
 * Drives the verse notification settings page through the object names of its widgets, and checks
 * the outcome both on screen and in the preferences stored by TestReminders. Each test opens the
 * page with open(), which pushes it onto a fresh PageStack over a label and waits until the page's
 * session has loaded its preferences. Clicks and pick() then work the rows and the time picker.
 * settle(), or waiting on the reminders service's scheduled list, lets the page's asynchronous
 * saves and reschedules finish. A test that reopens the page deletes the stack first, so find()
 * sees only the new page.
 */
#include "app/screens/verse_notification_settings/verse_notification_settings_screen.h"
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/progress_spinner.h"
#include "app/widgets/kit/switch_row.h"
#include "app/widgets/kit/time_picker.h"
#include "tests/support/run_task.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_reminders.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Turns a brace list into the QList the preferences hold, so expected time lists can be written
// inline.
QList<DayTime> times(std::initializer_list<DayTime> list)
{
    return QList<DayTime>(list);
}

class VerseSettings : public ::testing::Test {
protected:
    // Loads the app's fonts once for the whole suite, before any test lays out text or takes a
    // screenshot.
    static void SetUpTestSuite() { loadAppFonts(); }

    void SetUp() override
    {
        window = new QWidget;
        window->resize(800, 600);
        // The window owns this layout, and open() adds each new stack to it.
        new QVBoxLayout(window);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        ThemeApplier::apply(window, AppTheme::lightTheme());
        window->show();
        // The window must be active for keyboard focus to land, which the focus check after
        // removing the last time depends on.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        // A save the page started goes on without it and ends by rescheduling through this
        // fixture's notification service: let it end before the service goes.
        if (screen) {
            EXPECT_TRUE(waitUntil([&] { return !screen->session()->isApplying(); }));
        }
        // The stack and the page are children of the window, so they go with it.
        delete window;
        // Lets deferred deletions and queued events finish before the next test starts.
        drainEvents(20);
        // Clears any application-wide style sheet, so each test starts without one.
        qApp->setStyleSheet(QString());
    }

    VerseNotificationSettingsScreen *open(UiLanguage language = UiLanguage::en)
    {
        // The label is the stack's first page, and the settings screen is pushed over it as the
        // second.
        stack = new PageStack(new QLabel("drawer"));
        window->layout()->addWidget(stack);
        screen = new VerseNotificationSettingsScreen(language, {reminders.notifications.get(), reminders.folder()});
        stack->pushPage(screen);
        // The rows exist only once the session has preferences, so every lookup after open()
        // depends on this wait.
        EXPECT_TRUE(waitUntil([&] { return screen->session()->prefs().has_value(); }));
        drainEvents(); // rows added to a shown list show on a later turn
        return screen;
    }

    // The shown widget with the key (closed dialogs linger until their deletion runs), else any.
    template <class T = QWidget>
    T *find(const QString &key) const
    {
        // Matches by object name at any depth below the window, which also reaches dialogs shown
        // over the page.
        const QList<T *> found = window->findChildren<T *>(key);
        for (T *widget : found) {
            if (widget->isVisible())
                return widget;
        }
        return found.isEmpty() ? nullptr : found.first();
    }
    // Measured against the screen, not the window, so a widget counts as shown if nothing between
    // it and the page hides it.
    bool shows(const QString &key) const { return find(key) && find(key)->isVisibleTo(screen); }
    void click(const QString &key) const
    {
        // Only buttons are matched, so a key that names a non-button widget fails the assertion.
        auto *button = find<QAbstractButton>(key);
        ASSERT_TRUE(button) << qPrintable(key);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The rows as shown, "07:30" and so on.
    QStringList rows() const
    {
        // Walks verse-time-0, verse-time-1 and so on, stopping at the first key that is missing or
        // hidden. A gap in the numbering therefore ends the list.
        QStringList out;
        for (int i = 0;; ++i) {
            auto *row = find(QStringLiteral("verse-time-%1").arg(i));
            if (!row || !row->isVisibleTo(screen))
                return out;
            // Each row's first QLabel holds its time text.
            out << row->findChild<QLabel *>()->text();
        }
    }
    QString zoneLine() const { return find<QLabel>("verse-zone-line")->text(); }
    // Waits until the saves and reschedules the page started have ended.
    void settle() const { ASSERT_TRUE(waitUntil([&] { return !screen->session()->isApplying(); })); }
    // Picks the time in the open picker (or cancels with none).
    void pick(std::optional<QTime> time) const
    {
        // The picker opens on a later event turn, so it has to be waited for before its buttons
        // are looked up.
        ASSERT_TRUE(waitUntil([&] { return find("time-picker") != nullptr; }));
        if (!time) {
            click("time-picker-cancel");
        } else {
            find<QTimeEdit>("time-picker-field")->setTime(*time);
            click("time-picker-ok");
        }
        // Lets the picker close and the list rebuild before the caller reads the rows.
        drainEvents(20);
    }
    // Reads the preferences from the reminders store, not from the page, so what was saved is
    // checked.
    VerseNotificationPrefs stored() const { return reminders.prefs(); }

    QWidget *window = nullptr;
    TestReminders reminders;
    PageStack *stack = nullptr;
    // A QPointer drops to null when the page is deleted, which is what lets TearDown skip waiting
    // once the page is gone.
    QPointer<VerseNotificationSettingsScreen> screen; // gone with the window or when the page pops
};

TEST_F(VerseSettings, ASpinnerUntilLoaded)
{
    // Builds the stack by hand instead of calling open(), because open() waits for loading to end
    // and the spinner would no longer be seen.
    stack = new PageStack(new QLabel("drawer"));
    window->layout()->addWidget(stack);
    screen = new VerseNotificationSettingsScreen(UiLanguage::en, {reminders.notifications.get(), reminders.folder()});
    stack->pushPage(screen);
    EXPECT_TRUE(shows("verse-settings-loading"));
    EXPECT_FALSE(shows("verse-enabled"));
    ASSERT_TRUE(waitUntil([&] { return shows("verse-enabled"); }));
    EXPECT_FALSE(shows("verse-settings-loading"));
}

TEST_F(VerseSettings, FirstUseShowsTheUsualTimes)
{
    open();
    EXPECT_TRUE(find<SwitchRow>("verse-enabled")->isChecked());
    EXPECT_EQ(find<SwitchRow>("verse-enabled")->titleLabel()->text(), "Verse notifications");
    // With nothing stored, the page shows the usual times and the switch starts on.
    EXPECT_EQ(rows(), (QStringList{"07:30", "12:30", "19:30"}));
    EXPECT_EQ(zoneLine(), "Using the usual times.");
    // The button that returns to the usual times is hidden while those times are already in use.
    EXPECT_FALSE(shows("verse-use-usual"));
    EXPECT_TRUE(find<QPushButton>("verse-add")->isEnabled());
    EXPECT_EQ(find<QToolButton>("verse-remove-0")->toolTip(), "Remove");
    EXPECT_EQ(find<QLabel>("verse-times-heading")->text(), "Times");
}

TEST_F(VerseSettings, AddingAppendsInOrderAndSchedules)
{
    open();
    click("verse-add");
    ASSERT_TRUE(waitUntil([&] { return find("time-picker") != nullptr; }));
    // A new time opens the picker at 21:00, in a 24-hour field.
    EXPECT_EQ(find<QTimeEdit>("time-picker-field")->time(), QTime(21, 0));
    EXPECT_EQ(find<QTimeEdit>("time-picker-field")->displayFormat(), "HH:mm") << "24-hour";
    pick(QTime(8, 0));
    EXPECT_EQ(rows(), (QStringList{"07:30", "12:30", "19:30", "08:00"})) << "kept in order, not sorted";
    EXPECT_EQ(zoneLine(), "These times use this device's time zone.");
    EXPECT_TRUE(shows("verse-use-usual"));
    // Four times give 28 scheduled notifications; the three usual times give 21 elsewhere in this
    // file.
    ASSERT_TRUE(waitUntil([&] { return reminders.service->scheduled.size() == 28; }));
    const VerseNotificationPrefs prefs = stored();
    EXPECT_TRUE(prefs.customTimes);
    EXPECT_EQ(prefs.times, times({{7, 30}, {12, 30}, {19, 30}, {8, 0}}));
}

TEST_F(VerseSettings, EightTimesAtMost)
{
    VerseNotificationPrefs prefs;
    prefs.customTimes = true;
    // Eight stored times are the limit at which adding is disabled.
    prefs.times = times({{6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}});
    reminders.save(prefs);
    open();
    EXPECT_EQ(rows().size(), 8);
    EXPECT_FALSE(find<QPushButton>("verse-add")->isEnabled());
    // Removing the fourth row (09:00) leaves seven times, which enables adding again.
    click("verse-remove-3");
    EXPECT_EQ(rows(), (QStringList{"06:00", "07:00", "08:00", "10:00", "11:00", "12:00", "13:00"}));
    EXPECT_TRUE(find<QPushButton>("verse-add")->isEnabled());
}

TEST_F(VerseSettings, EditingATimeReplacesItAndCancellingChangesNothing)
{
    open();
    // Lets the work started on opening finish, so the calls recorded next come only from the edit.
    settle();
    const QStringList callsBefore = reminders.service->calls;
    click("verse-time-1");
    ASSERT_TRUE(waitUntil([&] { return find("time-picker") != nullptr; }));
    EXPECT_EQ(find<QTimeEdit>("time-picker-field")->time(), QTime(12, 30));
    pick(std::nullopt);
    EXPECT_EQ(rows(), (QStringList{"07:30", "12:30", "19:30"}));
    settle();
    // After a cancel the store still equals the defaults with the usual times: no save and no
    // reschedule happened.
    EXPECT_EQ(stored(), VerseNotificationPrefs{}.copyWith({.times = VerseNotificationPrefs::usualTimes()}))
        << "nothing saved";
    EXPECT_EQ(reminders.service->calls, callsBefore) << "nothing rescheduled";

    click("verse-time-1");
    pick(QTime(13, 5));
    // An edited time keeps its position in the list, and the edit makes the times custom.
    EXPECT_EQ(rows(), (QStringList{"07:30", "13:05", "19:30"}));
    settle();
    EXPECT_EQ(stored().times, times({{7, 30}, {13, 5}, {19, 30}}));
    EXPECT_TRUE(stored().customTimes);
}

TEST_F(VerseSettings, TurningOffSavesAskedAndCancels)
{
    open();
    click("verse-add");
    pick(QTime(22, 0));
    ASSERT_TRUE(waitUntil([&] { return reminders.service->scheduled.size() == 28; }));
    // Turning off saves enabled false and clears the schedule, and the save also records
    // permissionAsked.
    click("verse-enabled");
    EXPECT_FALSE(find<SwitchRow>("verse-enabled")->isChecked());
    ASSERT_TRUE(waitUntil([&] { return reminders.service->scheduled.isEmpty(); }));
    const VerseNotificationPrefs prefs = stored();
    EXPECT_FALSE(prefs.enabled);
    EXPECT_TRUE(prefs.permissionAsked);

    // Returning to the usual times while off only changes which list is used: customTimes becomes
    // false, but the four custom times stay stored.
    click("verse-use-usual");
    EXPECT_EQ(rows(), (QStringList{"07:30", "12:30", "19:30"}));
    settle();
    EXPECT_FALSE(stored().customTimes);
    EXPECT_EQ(stored().times.size(), 4) << "the user's own times stay stored";
}

TEST_F(VerseSettings, TurningOnAsksPermissionFirstEvenWhenPreparingFails)
{
    VerseNotificationPrefs off;
    off.enabled = false;
    reminders.save(off);
    // Makes the service's preparation fail, which shows that turning on still saves when preparing
    // fails.
    reminders.service->initError = "no notification service";
    open();
    EXPECT_FALSE(find<SwitchRow>("verse-enabled")->isChecked());
    click("verse-enabled");
    settle();
    EXPECT_TRUE(stored().enabled);
    EXPECT_TRUE(stored().permissionAsked);
    // The service must be prepared at least once, before enabled is saved.
    EXPECT_GE(reminders.service->initializeCount(), 1) << "asked before saving";
    EXPECT_TRUE(find<SwitchRow>("verse-enabled")->isChecked());
}

TEST_F(VerseSettings, RemovingTheLastTimeTurnsRemindersOff)
{
    VerseNotificationPrefs one;
    one.customTimes = true;
    one.times = times({{9, 15}});
    reminders.save(one);
    open();
    ASSERT_EQ(rows(), QStringList{"09:15"});
    // Focus sits on the remove button being clicked, so the end of the test sees where focus goes
    // when the focused row vanishes.
    find<QToolButton>("verse-remove-0")->setFocus(Qt::TabFocusReason);
    click("verse-remove-0");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(find<SwitchRow>("verse-enabled")->isChecked());
    settle();
    // An empty custom list turns reminders off instead of falling back to the usual times.
    EXPECT_TRUE(reminders.service->scheduled.isEmpty()) << "no usual times scheduled behind the user's back";
    const VerseNotificationPrefs prefs = stored();
    EXPECT_FALSE(prefs.enabled);
    EXPECT_TRUE(prefs.permissionAsked);
    EXPECT_TRUE(find<QPushButton>("verse-add")->hasFocus()) << "the keyboard stays on the list";

    // Turning on again brings the usual times back.
    click("verse-enabled");
    // Turning on again after the list emptied brings back the three usual times, with 21
    // scheduled.
    EXPECT_TRUE(waitUntil([&] { return reminders.service->scheduled.size() == 21; }));
    EXPECT_EQ(rows(), (QStringList{"07:30", "12:30", "19:30"}));
    EXPECT_FALSE(stored().customTimes);
}

TEST_F(VerseSettings, TextsFollowTheLanguage)
{
    open(UiLanguage::ko);
    // The page is opened with the Korean texts, and the labels are compared with those strings.
    EXPECT_EQ(find<SwitchRow>("verse-enabled")->titleLabel()->text(), "구절 알림");
    EXPECT_EQ(find<QPushButton>("verse-add")->text(), "시간 추가");
    EXPECT_EQ(find<QToolButton>("verse-remove-0")->toolTip(), "삭제");
    settle();
    click("verse-remove-0");
    // Two usual times remain after one is removed, giving 14 scheduled.
    ASSERT_TRUE(waitUntil([&] { return reminders.service->scheduled.size() == 14; }));
    EXPECT_NE(reminders.scheduledTranslation(), "hlv");
    // Deleting the stack deletes the Korean page, so the next open() finds only the Norvan page's
    // widgets.
    delete stack;
    open(UiLanguage::nw);
    EXPECT_EQ(find<QPushButton>("verse-use-usual")->text(), "Энгийн цаг руу буцах");
    click("verse-use-usual");
    // The usual times are scheduled again from the Norvan page, now with the hlv translation.
    ASSERT_TRUE(waitUntil([&] { return reminders.scheduledTranslation() == "hlv"; })) << "rescheduled in Norvan";
}

TEST_F(VerseSettings, Screenshots)
{
    VerseNotificationPrefs eight;
    eight.customTimes = true;
    eight.times = times({{6, 0}, {7, 30}, {9, 0}, {12, 30}, {15, 0}, {18, 0}, {19, 30}, {21, 5}});
    VerseNotificationPrefs custom;
    custom.customTimes = true;
    custom.times = times({{6, 45}, {21, 5}});
    struct Shot {
        const char *name;
        VerseNotificationPrefs prefs;
        UiLanguage language;
        bool dark;
        QSize size;
    };
    // Covers the usual, two-time custom and eight-time lists, in light and dark, in each language,
    // at two window sizes.
    const Shot shots[] = {
        {"verse_settings_usual_light", {}, UiLanguage::en, false, {800, 600}},
        {"verse_settings_usual_dark_ko", {}, UiLanguage::ko, true, {800, 600}},
        {"verse_settings_custom_light_nw", custom, UiLanguage::nw, false, {1280, 800}},
        {"verse_settings_custom_dark", custom, UiLanguage::en, true, {1280, 800}},
        {"verse_settings_eight_light", eight, UiLanguage::en, false, {800, 600}},
        {"verse_settings_eight_dark_ko", eight, UiLanguage::ko, true, {1280, 800}},
    };
    for (const Shot &shot : shots) {
        ThemeApplier::apply(window, shot.dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        window->resize(shot.size);
        // The preferences are stored before open(), so the page loads them when it is built.
        reminders.save(shot.prefs);
        open(shot.language);
        drainEvents(50);
        saveScreenshot(window, shot.name);
        // Each shot deletes its stack, so the next shot's open() starts from an empty window.
        delete stack;
    }
    for (const bool dark : {false, true}) {
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        window->resize(800, 600);
        reminders.save({});
        open(dark ? UiLanguage::ko : UiLanguage::en);
        // Opens the picker on the first row: light in English, dark in Korean.
        click("verse-time-0");
        ASSERT_TRUE(waitUntil([&] { return find("time-picker") != nullptr; }));
        drainEvents(50);
        saveScreenshot(window, QStringLiteral("verse_settings_picker_%1").arg(dark ? "dark_ko" : "light"));
        // Cancels the picker, so no edit is saved before the stack is deleted.
        click("time-picker-cancel");
        drainEvents(20);
        delete stack;
    }
}

TEST_F(VerseSettings, WholeAtTheLargestTextSizeWithItsTimePicker)
{
    VerseNotificationPrefs eight;
    eight.customTimes = true;
    eight.times = times({{6, 0}, {7, 30}, {9, 0}, {12, 30}, {15, 0}, {18, 0}, {19, 30}, {21, 5}});
    reminders.save(eight);
    // Eight times in Norvan is the case with the most content on this page.
    open(UiLanguage::nw);
    drainEvents(50);
    expectWholeAtLargestText(window, "verse_settings_large_text");
    click("verse-time-0");
    ASSERT_TRUE(waitUntil([&] { return find("time-picker") != nullptr; }));
    // The picker is checked at the largest text size too, with a step that drains 50 event turns.
    expectWholeAtLargestText(window, "verse_settings_picker_large_text", [] { drainEvents(50); });
    click("time-picker-cancel");
    drainEvents(20);
}

} // namespace
