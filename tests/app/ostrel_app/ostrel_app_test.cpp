// The root with its window: the first run from the language step to home, the error page and
// Retry, rebuilds that keep the page, the theme's fade, and screenshots of the root's screens.

#include "app/ostrel_app.h"
#include "app/platform/preferences_store.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/home/home_session.h"
#include "app/screens/launch_prompts/launch_prompts.h"
#include "app/screens/my_page/settings_screen.h"
#include "app/screens/my_page/settings_session.h"
#include "app/screens/profile_selection/profile_selection_screen.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/services/reminders/verse_open_bus.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/theme_fade.h"
#include "tests/app/ostrel_app/ostrel_app_fixture.h"
#include "tests/support/keyboard_checks.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Builds a full OstrelApp with its window around the fakes that RootTest owns.
class RootWindow : public RootTest {
protected:
    // The state is settled and root is destroyed before RootTest::TearDown, because the app's
    // options hold raw pointers into the fixture. The style sheet is cleared so a theme cannot
    // reach the next test.
    void TearDown() override
    {
        if (root)
            settle(root->state());
        drainEvents(20);
        root.reset();
        RootTest::TearDown();
        qApp->setStyleSheet(QString());
    }

    // Wires the app to the fixture's store folder, cloud, Bible, notifications and bus, sizes the
    // window, then starts it.
    OstrelApp &start(QSize size = QSize(800, 600), QStringList arguments = {})
    {
        OstrelApp::Options options;
        options.storeFolder = folder();
        options.cloud = cloud.get();
        options.adminEmail = kAdminEmail;
        options.bible = bible.get();
        // Usage pings go into the same pings list the state tests check, one entry per ping with
        // the signed-in flag.
        options.recordUsage = [this](bool signedIn) { pings << signedIn; };
        options.notifications = reminders.notifications.get();
        options.bus = &bus;
        options.arguments = std::move(arguments);
        root = std::make_unique<OstrelApp>(std::move(options));
        root->window()->resize(size);
        root->start();
        return *root;
    }

    // Requires both the screen value and a visible page, because the screen can change before its
    // page is shown.
    bool waitForScreen(RootScreen screen)
    {
        return waitUntil([&] { return root->screen() == screen && root->page() && root->page()->isVisible(); });
    }

    template <class T = QWidget>
    T *shown(const QString &key) const
    {
        for (T *widget : root->window()->findChildren<T *>(key)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    void click(const QString &key)
    {
        // A missing button fails the test and prints the key it looked for.
        auto *button = shown<QPushButton>(key);
        ASSERT_NE(button, nullptr) << qPrintable(key);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Drains events first, so pending layout and painting reach the screenshot.
    void shoot(const QString &name)
    {
        drainEvents(10);
        saveScreenshot(root->window(), name);
    }

    // Delivers pending deleteLater events, so QPointers clear and finished fades are removed.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Keyboard focus and Tab only work in the active window, so focus checks call this first.
    void showActive()
    {
        root->window()->show();
        QApplication::setActiveWindow(root->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    }

    // Walks the page's Tab order from nothing focused, as a user who starts pressing Tab: every
    // control that takes the focus is reached, and each shows a ring at least 3:1 against what
    // it is drawn on. Returns the keys in Tab order.
    QStringList checkFocusRings(const QString &name)
    {
        SCOPED_TRACE(name.toStdString());
        drainEvents(10);
        QWidget *page = root->page();
        QList<QWidget *> stops;
        // A stop is a visible, enabled widget that takes Tab focus and has no focus proxy.
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                stops << w;
        }
        // Focus is cleared so the first Tab starts from nothing, as for a user.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        drainEvents();
        QHash<QWidget *, QImage> rest;
        // Each stop's unfocused image is kept, so its ring can later be found by comparing images.
        for (QWidget *stop : std::as_const(stops))
            rest.insert(stop, lookOf(stop));

        // One Tab plus stops.size() further presses, so the walk wraps back to the start. Two
        // buttons A and B give A > B > A.
        QTest::keyClick(root->window(), Qt::Key_Tab);
        drainEvents();
        QList<QWidget *> walked{QApplication::focusWidget()};
        walked += walkTab(int(stops.size()));
        const QStringList keys = keysOf(walked);
        for (QWidget *stop : std::as_const(stops))
            EXPECT_TRUE(walked.contains(stop)) << qPrintable(keysOf({stop}).join(""));
        // Only the page's controls: no stop where nothing shows.
        for (QWidget *w : std::as_const(walked))
            EXPECT_TRUE(stops.contains(w)) << qPrintable(keys.join(" > "));
        // Each stop is focused in turn, photographed and compared with its resting image. Its ring
        // must be drawn with contrast of at least 3.0.
        for (QWidget *stop : std::as_const(stops)) {
            const QString key = keysOf({stop}).join("");
            SCOPED_TRACE(key.toStdString());
            stop->setFocus(Qt::TabFocusReason);
            drainEvents();
            saveScreenshot(root->window(), name + "_" + key);
            const RingCheck ring = findRing(rest.value(stop), lookOf(stop));
            EXPECT_TRUE(ring.drawn) << qPrintable(ring.why);
            EXPECT_GE(ring.contrast, 3.0) << qPrintable(ring.color.name() + " on " + ring.under.name());
        }
        return keys;
    }

    // Tests can put a verse on the bus before start(), so the verse is waiting when the app
    // starts.
    VerseOpenBus bus;
    std::unique_ptr<OstrelApp> root;
};

TEST_F(RootWindow, FirstRunGoesFromTheLanguageStepToHome)
{
    start();
    // Right after start() the root is still on splash, and the splash widget is visible.
    EXPECT_EQ(root->screen(), RootScreen::splash);
    EXPECT_NE(shown("splash"), nullptr);
    ASSERT_TRUE(waitForScreen(RootScreen::language));
    EXPECT_NE(shown("language-start"), nullptr);
    shoot("root_language");

    click("choose-english");
    ASSERT_TRUE(waitForScreen(RootScreen::welcome));
    EXPECT_EQ(shown<QLabel>("welcome-title")->text(), "Keep your notes safe");
    click("welcome-skip");
    ASSERT_TRUE(waitForScreen(RootScreen::home));
    ASSERT_NE(root->home(), nullptr);
    // The visible page is the LaunchPrompts wrapper around home, and it is the stack's first page.
    EXPECT_NE(qobject_cast<LaunchPrompts *>(root->page()), nullptr);
    EXPECT_EQ(root->stack()->firstPage(), root->page());
    EXPECT_EQ(root->home()->tab(), HomeTab::bible);
    ASSERT_EQ(root->profiles().profiles().size(), 1);
    EXPECT_EQ(root->profiles().profiles().first().name, "Reader");
    EXPECT_EQ(root->window()->windowTitle(), "Ostrel");
    // Reminders are prepared as soon as home shows.
    EXPECT_TRUE(waitUntil([&] { return reminders.notifications->isInitialized(); }));
}

TEST_F(RootWindow, NorvanWelcomeThenCreateAProfileLeadsToTheChooser)
{
    start();
    ASSERT_TRUE(waitForScreen(RootScreen::language));
    click("choose-norvan");
    ASSERT_TRUE(waitForScreen(RootScreen::welcome));
    // The expected texts come from AppCopy, so the test does not spell out the translated strings.
    const AppCopy norvan(UiLanguage::nw);
    EXPECT_EQ(shown<QLabel>("welcome-title")->text(), norvan.welcomeTitle());
    EXPECT_EQ(shown<QPushButton>("welcome-skip")->text(), norvan.notNow());
    shoot("root_welcome_nw");
    click("welcome-create-profile");
    ASSERT_TRUE(waitForScreen(RootScreen::profileSelection));
    EXPECT_NE(qobject_cast<ProfileSelectionScreen *>(root->page()), nullptr);
    // Creating from welcome opens the chooser without making any profile.
    EXPECT_TRUE(root->profiles().profiles().isEmpty());
}

// Stored data that could not be read is kept aside and the store starts empty: the first page
// says so, once, naming where the file went.
TEST_F(RootWindow, DataKeptAsideIsToldOnceOnTheFirstPage)
{
    // Uses its own folder so the damaged file is in place before the app reads it.
    dirs.push_back(std::make_unique<QTemporaryDir>());
    storeFolder = dirs.back()->path();
    {
        QFile damaged(QDir(storeFolder).filePath(PreferencesStore::legacyFileName));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // A JSON object cut off partway, so it cannot be parsed.
        damaged.write(R"({"uiLanguage.chosen": true, "welcome.seen": tr)");
    }
    start();
    ASSERT_TRUE(waitForScreen(RootScreen::language));
    ASSERT_TRUE(waitUntil([&] { return shown("stored-data-kept-aside") != nullptr; }));
    // Exactly one file matches the kept-aside name pattern, and the dialog body names it.
    const QStringList aside = QDir(storeFolder).entryList({"preferences.json.invalid-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    auto *body = shown<QLabel>("alert-dialog-body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->text().contains(aside.first())) << qPrintable(body->text());
    EXPECT_EQ(shown<QLabel>("alert-dialog-title")->text(), "Your saved data could not be read");
    shoot("root_kept_aside");
    click("stored-data-kept-aside-ok");
    ASSERT_TRUE(waitUntil([&] { return shown("stored-data-kept-aside") == nullptr; }));

    click("choose-english");
    ASSERT_TRUE(waitForScreen(RootScreen::welcome));
    // Moving on to welcome does not show the notice a second time.
    EXPECT_EQ(shown("stored-data-kept-aside"), nullptr) << "told once";

    // The next start has nothing to tell.
    settle(root->state());
    root.reset();
    drainEvents(20);
    start();
    ASSERT_TRUE(waitForScreen(RootScreen::welcome));
    EXPECT_EQ(shown("stored-data-kept-aside"), nullptr);
}

TEST_F(RootWindow, ErrorPageIsEnglishAndRetryShowsTheSplashFirst)
{
    // nw is stored, but the error page must be in English.
    seed(UiLanguage::nw, true, QString("Ann"));
    assets->setFailure("assets/bible/index.json", "no such file");
    start();
    ASSERT_TRUE(waitForScreen(RootScreen::error));
    EXPECT_EQ(shown<QLabel>("start-error-title")->text(), "Could not start");
    EXPECT_TRUE(shown<QLabel>("start-error-message")->text().contains("no such file"));
    EXPECT_EQ(shown<QPushButton>("start-error-retry")->text(), "Try again");
    shoot("root_error");

    assets->clearFailure("assets/bible/index.json");
    // A 50 ms delay on the index keeps the app on splash long enough to check it right after the
    // click.
    assets->setDelay("assets/bible/index.json", 50);
    click("start-error-retry");
    EXPECT_EQ(root->screen(), RootScreen::splash);
    ASSERT_TRUE(waitForScreen(RootScreen::home));
    // After the retry succeeds, the window title follows nw's copy.
    EXPECT_EQ(root->window()->windowTitle(), AppCopy(UiLanguage::nw).appTitle());
}

TEST_F(RootWindow, RebuildsKeepThePagesAndRescaleEverything)
{
    seed(UiLanguage::en, true, QString("Ann"));
    start();
    ASSERT_TRUE(waitForScreen(RootScreen::home));
    // QPointers show whether the home and the page survive, and they null if either is deleted.
    QPointer<HomeScreen> home = root->home();
    QPointer<QWidget> page = root->page();
    // The tab is moved to notes so the test can see it survive the rescale.
    root->home()->session()->setTab(HomeTab::notes);
    EXPECT_EQ(textScaleOf(home), 1.0);

    runTask(root->profiles().updateFontSize(24));
    drainEvents();
    EXPECT_EQ(root->home(), home);
    EXPECT_EQ(root->page(), page);
    EXPECT_EQ(home->tab(), HomeTab::notes);
    // The same 24 / 18 scale reaches home's widgets without rebuilding them.
    EXPECT_DOUBLE_EQ(textScaleOf(home), 24.0 / 18.0);

    // A theme change fades over 200 ms and keeps the page too.
    runTask(root->state().settings().setThemeMode(ThemeMode::dark));
    EXPECT_NE(ThemeFade::running(root->window()), nullptr);
    EXPECT_EQ(root->page(), page);
    // Deletes are flushed on each poll, because a finished fade goes away through deleteLater. The
    // wait is limited to 3000 ms.
    EXPECT_TRUE(waitUntil([&] { flushDeletes(); return !ThemeFade::running(root->window()); }, 3000));
    EXPECT_EQ(themeOf(home).brightness, Brightness::dark);

    // Logging out leaves home for the chooser; coming back builds a new home and prompts.
    runTask(root->state().logout());
    ASSERT_TRUE(waitForScreen(RootScreen::profileSelection));
    runTask(root->profiles().selectProfile(root->profiles().profiles().first().id));
    root->state().profileSelected();
    ASSERT_TRUE(waitForScreen(RootScreen::home));
    flushDeletes();
    // The old home is gone once deletes are flushed, and the new home opens on the bible tab.
    EXPECT_EQ(home, nullptr);
    EXPECT_EQ(root->home()->tab(), HomeTab::bible);
}

TEST_F(RootWindow, TheLastPlaceReopensAndAHandedOverVerseOpens)
{
    seed(UiLanguage::en, true, QString("Ann"));
    {
        ProfileService profiles(folder(), bible.get());
        runTask(profiles.initialize());
        runTask(profiles.updateReadingPosition(ReadingPosition::create("gen", 1)));
        runTask(profiles.flush());
    }
    // A verse is queued on the bus before start, so it waits for the root to take it.
    bus.open({"hlv", "jhn", "jhn", 1, "1", ""});
    start();
    QList<bool> drawn;
    // Connected before home shows, so the first chapter's signal is not missed.
    QObject::connect(root.get(), &OstrelApp::firstChapterDrawn, [&](double, bool shown) { drawn << shown; });
    ASSERT_TRUE(waitForScreen(RootScreen::home));
    EXPECT_TRUE(root->chapterWillOpen());
    ASSERT_TRUE(waitUntil([&] { return !drawn.isEmpty(); }));
    // Waits for the bible tab's navigator to reach depth 3.
    EXPECT_TRUE(waitUntil([&] { return root->home()->navigatorOf(HomeTab::bible)->depth() == 3; }));
    EXPECT_NE(root->reader(), nullptr);
}

// The administrator flag the root keeps in the screens' handle follows the cloud's answer: My
// page, built before the answer came, shows the administrator's version entry once it comes.
TEST_F(RootWindow, TheAdministratorFlagReachesMyPageBuiltBeforeTheCloudConfirmedIt)
{
    seed(UiLanguage::en, true, QString("Ann"));
    useCloud(true);
    // The closed commit gate holds back the administrator confirmation while home and My page are
    // built.
    cloudStore->closeGate(FakeCloudStore::Op::commit); // the confirmation waits
    start();
    ASSERT_TRUE(waitForScreen(RootScreen::home));
    auto *page = qobject_cast<SettingsScreen *>(root->home()->navigatorOf(HomeTab::myPage)->firstPage());
    ASSERT_TRUE(page);
    QWidget *versions = page->findChild<QWidget *>("open-versions");
    ASSERT_TRUE(versions);
    EXPECT_FALSE(root->state().isAdmin());
    // The versions entry exists but stays hidden while the state reports no administrator.
    EXPECT_FALSE(versions->isVisibleTo(page));

    // Opening the gate lets the confirmation arrive. The flag then reaches home, the settings
    // session and the entry already built.
    cloudStore->openGate(FakeCloudStore::Op::commit);
    ASSERT_TRUE(waitUntil([&] { return root->state().isAdmin(); }));
    drainEvents();
    EXPECT_TRUE(root->home()->isAdmin());
    EXPECT_TRUE(page->session()->isAdmin());
    EXPECT_TRUE(versions->isVisibleTo(page));
}

// A reminder clicked while Ostrel was not running starts it with the payload: the verse opens
// whatever the notification service does.
TEST_F(RootWindow, AReminderThatStartedTheAppOpensItsVerseWhateverTheNotificationServiceDoes)
{
    struct Case {
        const char *name;
        bool answers;
        QString error;
    };
    // One case: the service answers false with no error. The other: it answers true with the error
    // "no bus".
    const Case cases[] = {{"the service refuses", false, {}}, {"the service fails", true, "no bus"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newStore();
        seed(UiLanguage::en, true, QString("Ann"));
        reminders.service->initAnswer = c.answers;
        reminders.service->initError = c.error;
        // The payload comes in as a start argument. The reader must end on "gen" with verse "2" in
        // focus.
        start({800, 600}, {"--notification-payload=hlv|gen|1|2"});
        ASSERT_TRUE(waitForScreen(RootScreen::home));
        ASSERT_TRUE(waitUntil([&] {
            ReaderScreen *reader = root->reader();
            return reader && reader->session()->bookId() == "gen" && reader->chapter().has_value();
        }));
        EXPECT_EQ(root->reader()->session()->focusVerse(), QString("2"));
        // An empty bus shows the payload was consumed rather than left queued.
        EXPECT_EQ(bus.pending(), std::nullopt);
        // Notifications stay uninitialized in both cases, and the verse opens anyway.
        EXPECT_FALSE(reminders.notifications->isInitialized());
        settle(root->state());
        root.reset();
    }
}

TEST_F(RootWindow, EveryFirstRunPageShowsWhereTheKeyboardIs)
{
    for (const bool dark : {false, true}) {
        const QString theme = dark ? "dark" : "light";
        SCOPED_TRACE(theme.toStdString());
        // For the dark pass a new store gets the dark theme before start.
        if (dark) {
            newStore();
            AppSettings settings(folder());
            runTask(settings.load());
            runTask(settings.setThemeMode(ThemeMode::dark));
        }
        start();
        showActive();
        ASSERT_TRUE(waitForScreen(RootScreen::language));
        // Rings are measured only after the fade ends, so the colors are final.
        EXPECT_TRUE(waitUntil([&] { flushDeletes(); return !ThemeFade::running(root->window()); }, 3000));
        // The expected walk wraps back to "choose-english" after the last stop.
        EXPECT_EQ(checkFocusRings("focus_language_" + theme), QStringList({"choose-english", "choose-norvan", "choose-english"}));
        // Return presses the focused button.
        shown("choose-english")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitForScreen(RootScreen::welcome));
        EXPECT_EQ(checkFocusRings("focus_welcome_" + theme),
                  QStringList({"welcome-create-profile", "welcome-skip", "welcome-create-profile"}));
        shown("welcome-create-profile")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitForScreen(RootScreen::profileSelection));
        checkFocusRings("focus_profiles_" + theme);
        // The create form, and the list with a profile in it.
        QTest::keyClick(shown("profile-create"), Qt::Key_Return);
        ASSERT_NE(shown("profile-name-field"), nullptr);
        checkFocusRings("focus_profile_form_" + theme);
        // A profile is made, then Escape closes the form, so the list is checked with one entry.
        runTask(root->profiles().createProfile("Ann"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        drainEvents(10);
        ASSERT_EQ(shown("profile-name-field"), nullptr);
        checkFocusRings("focus_profile_list_" + theme);
        settle(root->state());
        root.reset();
    }
}

// The stored translation's text cannot be read: home opens on the primary text, and a snack
// bar says so once; the notes are there.
TEST_F(RootWindow, AStoredTranslationThatCannotBeReadIsToldOnceAndHomeOpens)
{
    seed(UiLanguage::en, true, QString("Ann"));
    {
        AppSettings settings(folder());
        runTask(settings.load());
        runTask(settings.setBibleTranslation("web"));
    }
    // The stored bundle is a cut-off JSON fragment, so it cannot be read.
    assets->put("assets/bible/web/web.json.gz", "{\"title\": \"We");
    start();
    OverlayHost *host = OverlayHost::of(root->window());
    // An hour's duration keeps the snack bar up until the test checks it.
    host->setSnackBarDuration(std::chrono::hours(1));
    ASSERT_TRUE(waitForScreen(RootScreen::home));
    ASSERT_NE(host->currentSnackBar(), nullptr);
    EXPECT_EQ(host->currentSnackBar()->text(),
              "World English Bible could not be read on this computer, so Ostrel (HLV 2015) is shown.");
    EXPECT_EQ(bible->translation(), "hlv");
    shoot("root_translation_unreadable");

    // After the bar is hidden, a theme rebuild must not show it again.
    host->hideSnackBar();
    flushDeletes();
    ASSERT_EQ(host->currentSnackBar(), nullptr);
    runTask(root->state().settings().setThemeMode(ThemeMode::dark));
    drainEvents(10);
    EXPECT_EQ(host->currentSnackBar(), nullptr) << "told once";
    // The notes tab still works after the fallback.
    QWidget *notes = shown(homeTabKey(HomeTab::notes));
    ASSERT_NE(notes, nullptr);
    QTest::mouseClick(notes, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return root->home()->tab() == HomeTab::notes; }));
}

// A restart lost the place inside the chapter (scrolled to verse 13, reopened at verse 1):
// the verse read at the top comes back with the chapter the home screen reopens.
TEST_F(RootWindow, AfterARestartTheChapterReopensWhereTheReadingStood)
{
    // The real Genesis 1 file from the source tree, long enough to scroll to verse 13.
    QFile genesis(QStringLiteral(OSTREL_SOURCE_DIR "/assets/bible/gen/1.json"));
    ASSERT_TRUE(genesis.open(QIODevice::ReadOnly));
    assets->put("assets/bible/gen/1.json", genesis.readAll()); // long enough to scroll
    seed(UiLanguage::en, true, QString("Ann"));
    {
        ProfileService profiles(folder(), bible.get());
        runTask(profiles.initialize());
        runTask(profiles.updateReadingPosition(ReadingPosition::create("gen", 1)));
        runTask(profiles.flush());
    }
    // The reader counts as shown once it has a chapter, is visible and its columns have base text.
    const auto shownReader = [this] {
        return waitUntil([&] {
            ReaderScreen *reader = root->reader();
            return reader && reader->chapter() && reader->isVisible() && reader->columns()->baseText();
        });
    };
    start();
    ASSERT_TRUE(shownReader());
    drainEvents(20);
    root->reader()->columns()->showPlace({"13", 0});
    drainEvents();
    ASSERT_EQ(root->reader()->columns()->firstVisibleVerse(), "13");

    // The test waits until the profile save has left "saving" before the app is torn down.
    root->window()->close(); // quitting writes the place
    ASSERT_TRUE(waitUntil([&] { return root->state().profiles().saveState().status != SaveState::Status::saving; }));
    settle(root->state());
    root.reset();
    drainEvents(20);

    start();
    ASSERT_TRUE(shownReader());
    drainEvents(20);
    // The restart reopens chapter 1 with verse 13 at the top.
    EXPECT_EQ(root->reader()->session()->chapterNumber(), 1);
    EXPECT_EQ(root->reader()->columns()->firstVisibleVerse(), "13");
}

TEST_F(RootWindow, Screenshots)
{
    start({800, 600});
    // The splash as the window shows it first.
    shoot("root_splash_light");
    ASSERT_TRUE(waitForScreen(RootScreen::language));
    // The theme switches to dark, and the test waits out the fade before the dark shots.
    runTask(root->state().settings().setThemeMode(ThemeMode::dark));
    EXPECT_TRUE(waitUntil([&] { flushDeletes(); return !ThemeFade::running(root->window()); }, 3000));
    shoot("root_language_dark");
    click("choose-english");
    ASSERT_TRUE(waitForScreen(RootScreen::welcome));
    shoot("root_welcome_en_dark");
}

} // namespace
