/*
 * Drives LaunchPrompts from start to finish in a real, active window, with a fake cloud store,
 * test reminders and a URL launcher that only records. Each test writes a versions document at
 * kPath and notification prefs, then opens the prompts with a language and a platform. It answers
 * the update dialog, and then the verse question, by a click, Return, Escape or a tap on the
 * overlay, and waits for finished. Then it checks what the cloud was asked, which version was put
 * off, what the prefs hold, how many reminders were scheduled and which links opened. Tables cover
 * the update buttons by force and link, and the question by earlier prefs. A last test saves
 * screenshots.
 */
#include "app/core/pending_work.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/services/updates/version_config_store.h"
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/launch_prompts/launch_prompts.h"
#include "app/widgets/launch_prompts/upgrade_dialog.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/recording_url_launcher.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_reminders.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// reads() counts the cloud calls made for this path, recorded as "get " followed by the path.
const QString kPath = "app_config/versions";
const QString kLink = "https://store.example.org/ostrel";

// Builds {platforms: {platform: release}, notes: notes}; notes map a language code to text, as
// {"en": "Faster search."} gives the English body.
CloudValue::Map releaseDoc(const QString &platform, CloudValue::Map release, CloudValue::Map notes = {})
{
    return {{"platforms", CloudValue::Map{{platform, release}}}, {"notes", notes}};
}

class Prompts : public ::testing::Test {
protected:
    // The fonts load once for the whole suite rather than once per test.
    static void SetUpTestSuite() { loadAppFonts(); }

    void SetUp() override
    {
        window = new QWidget;
        window->resize(800, 600);
        new QVBoxLayout(window);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        ThemeApplier::apply(window, AppTheme::lightTheme());
        window->show();
        // Key clicks and focus checks need the window active; if it never becomes active, SetUp
        // fails and the test does not run.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Asked once already, so only the update check shows unless a test says otherwise.
        VerseNotificationPrefs asked;
        asked.permissionAsked = true;
        reminders.save(asked);
    }

    void TearDown() override
    {
        delete window;
        // Drains events so deferred deletions of the dialogs and overlays run, then clears any
        // application-wide style sheet so the next test starts without it.
        drainEvents(20);
        qApp->setStyleSheet(QString());
    }

    // Each call makes new prompts and a new spy in place of the old ones; tests that call it twice
    // delete the earlier prompts first. The default platform matches the "windows" entry most
    // documents carry.
    LaunchPrompts *open(UiLanguage language = UiLanguage::en, QString platform = "windows")
    {
        auto *home = new QLabel("home");
        home->setObjectName("home");
        LaunchPrompts::Services services{VersionConfigStore(&cloud), reminders.notifications.get(), reminders.folder(),
                                         platform};
        prompts = new LaunchPrompts(language, home, services);
        // The spy is made before the prompts go into the layout, so no finished signal can come
        // before it is listening.
        spy = std::make_unique<QSignalSpy>(prompts, &LaunchPrompts::finished);
        window->layout()->addWidget(prompts);
        return prompts;
    }

    // The shown widget with the key (closed dialogs linger until their deletion runs), else any.
    template <class T = QWidget>
    T *find(const QString &key) const
    {
        const QList<T *> found = window->findChildren<T *>(key);
        for (T *widget : found) {
            if (widget->isVisible())
                return widget;
        }
        // The hidden fallback lets a test ask whether any widget with the key exists at all, shown
        // or not.
        return found.isEmpty() ? nullptr : found.first();
    }
    QWidget *waitFor(const QString &key) const
    {
        // Returns null when the wait times out, so ASSERT_TRUE(waitFor(...)) fails rather than the
        // test using a hidden widget.
        waitUntil([&] { return find(key) && find(key)->isVisible(); });
        return find(key);
    }
    bool waitFinished() const
    {
        return waitUntil([&] { return !spy->isEmpty(); });
    }
    void click(const QString &key) const
    {
        auto *button = find<QPushButton>(key);
        // In gtest an ASSERT inside a helper that returns void leaves only the helper; the test
        // records the failure and goes on.
        ASSERT_TRUE(button) << qPrintable(key);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A tap on the dimmed barrier beside the top dialog.
    void tapBeside() const
    {
        ModalOverlay *overlay = OverlayHost::of(window)->topModal();
        ASSERT_TRUE(overlay);
        // A point near the overlay's top-left corner, away from the dialog in its middle, so the
        // click lands on the barrier.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    }
    void pressEscape() const
    {
        ModalOverlay *overlay = OverlayHost::of(window)->topModal();
        ASSERT_TRUE(overlay);
        QTest::keyClick(overlay, Qt::Key_Escape);
    }
    int reads() const { return int(cloud.calls().count("get " + kPath)); }
    // Runs the saved put-off version's load to completion here; nullopt means no version was put
    // off.
    std::optional<QString> dismissed() const { return runTask(loadDismissedLatest(reminders.folder())); }

    QWidget *window = nullptr;
    FakeCloudStore cloud;
    TestReminders reminders;
    RecordingUrlLauncher launcher;
    LaunchPrompts *prompts = nullptr;
    std::unique_ptr<QSignalSpy> spy;
};

// Order under test: the update dialog first, the question only after "Later", and the reschedule
// only after the question is answered.
TEST_F(Prompts, UpdateThenQuestionThenRescheduleOnceAfterTheFirstFrame)
{
    cloud.putDocument(kPath, releaseDoc("windows", {{"latest", "1.0.4"}, {"storeUrl", kLink}}, {{"en", "Faster search."}}));
    // Default prefs leave the question unasked, so it follows the update dialog.
    reminders.save(VerseNotificationPrefs());
    open();
    EXPECT_FALSE(prompts->hasStarted()) << "nothing before the first frame";
    EXPECT_EQ(find<QLabel>("home")->text(), "home");

    ASSERT_TRUE(waitFor("upgrade-dialog"));
    EXPECT_EQ(find<QLabel>("alert-dialog-title")->text(), "A new version is available");
    EXPECT_EQ(find<QLabel>("alert-dialog-body")->text(), "Faster search.");
    EXPECT_FALSE(find("verse-permission-dialog")) << "the question waits for the dialog";
    click("upgrade-later");

    ASSERT_TRUE(waitFor("verse-permission-dialog"));
    // "Later" stores the offered latest version as the one put off.
    EXPECT_EQ(dismissed(), "1.0.4");
    EXPECT_TRUE(reminders.service->scheduled.isEmpty()) << "the reschedule waits for the question";
    click("verse-permission-allow");

    ASSERT_TRUE(waitFinished());
    const VerseNotificationPrefs prefs = reminders.prefs();
    EXPECT_TRUE(prefs.enabled);
    EXPECT_TRUE(prefs.permissionAsked);
    EXPECT_TRUE(reminders.notifications->isInitialized()) << "permission asked";
    EXPECT_EQ(reminders.service->scheduled.size(), 21);
    EXPECT_TRUE(launcher.opened.isEmpty());

    // Repaints do not start it again: what a repaint starts has run to its end (a new run reads
    // the document on its first step) once the event loop finds nothing more to do.
    prompts->update();
    find("home")->repaint();
    finishPendingWork();
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(spy->size(), 1);
}

TEST_F(Prompts, StopWhenGoneWhileWaiting)
{
    // Holds every get answer back, so the prompts can be deleted while their read is still
    // waiting.
    cloud.closeGate(FakeCloudStore::Op::get);
    cloud.putDocument(kPath, releaseDoc("windows", {{"latest", "1.0.4"}}));
    reminders.save(VerseNotificationPrefs());
    open();
    // Waits until the read has been sent, so the deletion below falls inside the wait.
    ASSERT_TRUE(waitUntil([&] { return reads() == 1; }));
    delete prompts;
    // The read answers after the prompts went, and whatever its answer starts runs to its end.
    cloud.openGate(FakeCloudStore::Op::get);
    ASSERT_TRUE(waitUntil([&] { return cloud.answeredCount(FakeCloudStore::Op::get) == 1; }));
    finishPendingWork();
    EXPECT_FALSE(find("upgrade-dialog"));
    EXPECT_FALSE(find("verse-permission-dialog"));
    // Nothing may show or be scheduled for prompts that no longer exist.
    EXPECT_TRUE(reminders.service->scheduled.isEmpty());
}

TEST_F(Prompts, APutOffVersionStaysAwayUntilANewerOne)
{
    // The put-off version equals the latest, so no dialog shows and the run goes straight to the
    // reschedule.
    runTask(saveDismissedLatest("1.0.4", reminders.folder()));
    cloud.putDocument(kPath, releaseDoc("windows", {{"latest", "1.0.4"}}));
    open();
    ASSERT_TRUE(waitFinished());
    EXPECT_FALSE(find("upgrade-dialog"));
    EXPECT_EQ(reminders.service->scheduled.size(), 21) << "went on to the reschedule";

    delete prompts;
    // A newer latest than the one put off shows the dialog again.
    cloud.putDocument(kPath, releaseDoc("windows", {{"latest", "1.0.5"}}));
    open();
    EXPECT_TRUE(waitFor("upgrade-dialog"));
}

TEST_F(Prompts, UpdateOpensTheLinkAndRemembersNothing)
{
    // The store URL has spaces around it; the launcher must receive it without them.
    cloud.putDocument(kPath, releaseDoc("windows", {{"latest", "1.0.4"}, {"storeUrl", " " + kLink + " "}}));
    open();
    ASSERT_TRUE(waitFor("upgrade-dialog"));
    click("upgrade-open");
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl(kLink)});
    // Opening the store link does not count as putting the version off.
    EXPECT_EQ(dismissed(), std::nullopt);
}

struct LinkCase {
    const char *name;
    bool forced;
    bool link;
};

// Runs the upgrade test once per LinkCase row, with the full Prompts fixture.
class UpgradeButtons : public Prompts, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(UpgradeButtons, FollowTheLinkAndTheForce)
{
    const LinkCase &c = GetParam();
    CloudValue::Map release{{"latest", "1.0.4"}, {"force", c.forced}};
    if (c.link)
        release.insert("storeUrl", kLink);
    cloud.putDocument(kPath, releaseDoc("windows", release));
    open();
    ASSERT_TRUE(waitFor("upgrade-dialog"));
    EXPECT_EQ(find<QLabel>("alert-dialog-title")->text(), c.forced ? "Please update" : "A new version is available");
    EXPECT_EQ(find<QLabel>("alert-dialog-body")->text(), "A newer version of the app is ready.") << "no notes";
    EXPECT_EQ(find("upgrade-later") != nullptr, !c.forced);
    EXPECT_EQ(find("upgrade-open") != nullptr, c.link);
    QLabel *note = find<QLabel>("upgrade-unavailable");
    EXPECT_EQ(note != nullptr, !c.link);
    if (note) {
        EXPECT_EQ(note->text(), "The store link is not published yet.");
    }

    // A forced dialog ignores Escape and a tap beside it. Without a link it has no button at all,
    // so that row ends with the dialog still up and finished never sent.
    if (c.forced) {
        pressEscape();
        tapBeside();
        drainEvents(20);
        EXPECT_TRUE(find("upgrade-dialog")) << "neither back nor a tap beside closes it";
        EXPECT_TRUE(launcher.opened.isEmpty());
        if (c.link) {
            click("upgrade-open");
            ASSERT_TRUE(waitFinished());
            EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl(kLink)});
        }
        return;
    }
    // Closed without a button (back, or a tap beside it): the link opens when there is one,
    // and nothing is remembered.
    if (c.link)
        pressEscape();
    else
        tapBeside();
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(launcher.opened, c.link ? QList<QUrl>{QUrl(kLink)} : QList<QUrl>{});
    EXPECT_EQ(dismissed(), std::nullopt);
}

const LinkCase kLinkCases[] = {
    {"OptionalWithoutLink", false, false},
    {"OptionalWithLink", false, true},
    {"ForcedWithLink", true, true},
    {"ForcedWithoutLink", true, false},
};

// The row's name field becomes the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Table, UpgradeButtons, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Prompts, EachTrackedPlatformReadsItsOwnEntryAndOthersCheckNothing)
{
    for (const QString platform : {"android", "ios", "macos", "windows"}) {
        // A "minimum" entry alone is enough for the forced title, as the check below expects for
        // every platform.
        cloud.putDocument(kPath, releaseDoc(platform, {{"minimum", "2.0"}, {"storeUrl", kLink}}));
        open(UiLanguage::en, platform);
        ASSERT_TRUE(waitFor("upgrade-dialog")) << qPrintable(platform);
        EXPECT_EQ(find<QLabel>("alert-dialog-title")->text(), "Please update");
        click("upgrade-open");
        ASSERT_TRUE(waitFinished());
        // Each platform gets its own prompts; the old ones are deleted and their events drained
        // before the next open.
        delete prompts;
        drainEvents();
    }
    const int before = reads();
    // reads() is taken before this open, so any read for the untracked platform would raise the
    // count.
    open(UiLanguage::en, "linux");
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(reads(), before) << "an untracked platform reads nothing";
}

TEST_F(Prompts, AFailedReadShowsNoDialog)
{
    // Only the next get fails; the run still finishes, with no dialog, and goes on to the
    // reschedule.
    cloud.failNext(FakeCloudStore::Op::get, CloudStoreError("unavailable", "offline"));
    open();
    ASSERT_TRUE(waitFinished());
    EXPECT_FALSE(find("upgrade-dialog"));
    EXPECT_EQ(reminders.service->scheduled.size(), 21);
}

struct QuestionCase {
    const char *name;
    bool enabled;
    bool asked;
    const char *answer; // a button key, "beside", or nullptr when no question may show
    bool enabledAfter;
    // Only the row closed by a tap beside sets this to false; the other rows keep the default.
    bool askedAfter = true;
};

class Question : public Prompts, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(Question, AskedOnceAndSaved)
{
    const QuestionCase &c = GetParam();
    VerseNotificationPrefs prefs;
    prefs.enabled = c.enabled;
    prefs.permissionAsked = c.asked;
    reminders.save(prefs);
    open(UiLanguage::ko);
    // A null answer means the question must not show, and the saved prefs must stay exactly as
    // written.
    if (!c.answer) {
        ASSERT_TRUE(waitFinished());
        EXPECT_FALSE(find("verse-permission-dialog"));
        EXPECT_EQ(reminders.prefs().enabled, c.enabled) << "untouched";
        EXPECT_EQ(reminders.prefs().permissionAsked, c.asked);
        return;
    }
    ASSERT_TRUE(waitFor("verse-permission-dialog"));
    EXPECT_EQ(find<QLabel>("alert-dialog-title")->text(), "하루에 세 번 구절");
    EXPECT_EQ(find<QPushButton>("verse-permission-allow")->text(), "허용");
    if (QString(c.answer) == "beside")
        tapBeside();
    else
        click(c.answer);
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(reminders.prefs().enabled, c.enabledAfter);
    EXPECT_EQ(reminders.prefs().permissionAsked, c.askedAfter);
    // Reminders are scheduled only when the notifications end up enabled.
    EXPECT_EQ(reminders.service->scheduled.size(), c.enabledAfter ? 21 : 0);
}

const QuestionCase kQuestionCases[] = {
    {"AllowTurnsOn", true, false, "verse-permission-allow", true},
    {"NotNowTurnsOff", true, false, "verse-permission-not-now", false},
    {"ClosingBesideAnswersNothing", true, false, "beside", true, false},
    {"NotAskedWhenOff", false, false, nullptr, false},
    {"NotAskedTwice", true, true, nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(Table, Question, ::testing::ValuesIn(kQuestionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Closing the question without a button is no answer: nothing is saved, and the next start
// asks again, where an answer sticks.
TEST_F(Prompts, AQuestionClosedWithoutAnAnswerIsAskedAgainAtTheNextStart)
{
    reminders.save(VerseNotificationPrefs());
    // The first pass closes by a tap beside, the second by Escape; each time nothing is saved, so
    // the next open asks again.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Esc" : "beside");
        open();
        ASSERT_TRUE(waitFor("verse-permission-dialog"));
        if (byEscape)
            pressEscape();
        else
            tapBeside();
        ASSERT_TRUE(waitFinished());
        EXPECT_TRUE(reminders.prefs().enabled);
        EXPECT_FALSE(reminders.prefs().permissionAsked);
        delete prompts;
        drainEvents(20);
    }
    open();
    ASSERT_TRUE(waitFor("verse-permission-dialog"));
    click("verse-permission-not-now");
    ASSERT_TRUE(waitFinished());
    EXPECT_FALSE(reminders.prefs().enabled);
    EXPECT_TRUE(reminders.prefs().permissionAsked);
    delete prompts;
    drainEvents(20);
    open();
    ASSERT_TRUE(waitFinished());
    // A closed question may linger hidden until its deletion runs, so only a visible one counts as
    // asked.
    QWidget *question = find("verse-permission-dialog");
    EXPECT_FALSE(question && question->isVisible()) << "answered: not asked again";
}

TEST_F(Prompts, ANewLanguageReschedulesInIt)
{
    open(UiLanguage::en);
    ASSERT_TRUE(waitFinished());
    // English schedules some translation other than the one UiLanguage::nw is expected to use.
    EXPECT_NE(reminders.scheduledTranslation(), "hlv");
    prompts->setLanguage(UiLanguage::nw);
    // The change of language alone triggers the new schedule; no new open is needed.
    ASSERT_TRUE(waitUntil([&] { return reminders.scheduledTranslation() == "hlv"; }));
    EXPECT_EQ(prompts->language(), UiLanguage::nw);
}

// Each answer of both prompts is pressed by Return as by Space: "Later" of the update, then
// "Not now" of the question.
TEST_F(Prompts, ReturnAnswersTheFocusedButton)
{
    cloud.putDocument(kPath, releaseDoc("windows", {{"latest", "1.0.4"}, {"storeUrl", kLink}}, {{"en", "Faster search."}}));
    reminders.save(VerseNotificationPrefs());
    open();
    // The keys come in the order the dialogs appear: the update's "Later", then the question's
    // "Not now".
    for (const char *key : {"upgrade-later", "verse-permission-not-now"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(waitFor(key));
        auto *button = find<QPushButton>(key);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
    }
    ASSERT_TRUE(waitFinished());
    // Return on "Later" put off 1.0.4, and Return on "Not now" turned the reminders off and marked
    // the question as asked.
    EXPECT_EQ(dismissed(), "1.0.4");
    EXPECT_FALSE(reminders.prefs().enabled);
    EXPECT_TRUE(reminders.prefs().permissionAsked);
    EXPECT_TRUE(launcher.opened.isEmpty());
}

// The dialogs as a user sees them, in each theme and in Korean, at two window sizes.
TEST_F(Prompts, Screenshots)
{
    struct Shot {
        const char *name;
        CloudValue::Map release;
        UiLanguage language;
        bool dark;
        QSize size;
    };
    // The "minimum" rows show the required form of the dialog, and the rows without a storeUrl
    // show the note in place of the link.
    const Shot shots[] = {
        {"upgrade_optional_light", {{"latest", "1.0.4"}, {"storeUrl", kLink}}, UiLanguage::en, false, {800, 600}},
        {"upgrade_optional_dark", {{"latest", "1.0.4"}, {"storeUrl", kLink}}, UiLanguage::en, true, {1280, 800}},
        {"upgrade_required_light", {{"minimum", "1.0.4"}, {"storeUrl", kLink}}, UiLanguage::nw, false, {1280, 800}},
        {"upgrade_required_dark_ko", {{"minimum", "1.0.4"}, {"storeUrl", kLink}}, UiLanguage::ko, true, {800, 600}},
        {"upgrade_no_link_light", {{"latest", "1.0.4"}}, UiLanguage::en, false, {800, 600}},
        {"upgrade_no_link_dark", {{"latest", "1.0.4"}}, UiLanguage::en, true, {800, 600}},
        {"upgrade_no_link_forced_ko", {{"latest", "1.0.4"}, {"force", true}}, UiLanguage::ko, false, {800, 600}},
    };
    for (const Shot &shot : shots) {
        ThemeApplier::apply(window, shot.dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        window->resize(shot.size);
        cloud.putDocument(kPath, releaseDoc("windows", shot.release,
                                            {{"en", "Faster search and a clearer reading chart."}}));
        open(shot.language);
        ASSERT_TRUE(waitFor("upgrade-dialog")) << shot.name;
        // More rounds of events than elsewhere, so the dialog has settled before the capture.
        drainEvents(50);
        saveScreenshot(window, shot.name);
        delete prompts;
        drainEvents(20);
        // If a dialog's overlay is still up after its prompts are gone, it is closed directly so
        // the next shot starts without it.
        if (ModalOverlay *overlay = OverlayHost::of(window)->topModal())
            overlay->closeWith(std::any(false)); // Update: nothing remembered
        drainEvents(20);
    }
    for (const bool dark : {false, true}) {
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        for (const UiLanguage language : {UiLanguage::en, UiLanguage::ko}) {
            // An empty document offers no update, so the question is the first and only dialog.
            cloud.putDocument(kPath, {});
            // Prefs go back to the default each time, since "Not now" saved them as asked and
            // would stop the next question.
            reminders.save(VerseNotificationPrefs());
            open(language);
            ASSERT_TRUE(waitFor("verse-permission-dialog"));
            drainEvents(50);
            saveScreenshot(window, QStringLiteral("verse_question_%1_%2")
                                       .arg(dark ? "dark" : "light", language == UiLanguage::ko ? "ko" : "en"));
            click("verse-permission-not-now");
            ASSERT_TRUE(waitFinished());
            delete prompts;
        }
    }
}

} // namespace
