// The root's state without its window: the start-up sequence, the screen it asks for, the UI
// language, the text scale and the callbacks of the first-run, profile and error screens.

#include "app/core/async.h"
#include "app/models/text_scale.h"
#include "app/services/bible/gz_json_asset.h"
#include "tests/app/ostrel_app/ostrel_app_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"

using namespace ostrel;
using namespace ostrel::test;

namespace {

TEST_F(RootTest, ScreenFollowsTheStoredStepsAndTheActiveProfile)
{
    // Each case seeds one stage of the stored first-run steps and names the screen that
    // initialize() must reach from splash. For example, a chosen language with welcome not yet
    // seen gives welcome, and an active profile with an unreadable index gives error rather than
    // home.
    struct Case {
        const char *name;
        std::optional<UiLanguage> chosen;
        bool welcomeSeen;
        std::optional<QString> profile;
        bool indexFails;
        RootScreen screen;
    };
    // The cases follow the first-run order. The last case repeats "active profile" with only the
    // index failing, so the failure alone turns home into error.
    const Case cases[] = {
        {"first start", std::nullopt, false, std::nullopt, false, RootScreen::language},
        {"language chosen", UiLanguage::nw, false, std::nullopt, false, RootScreen::welcome},
        {"welcome seen", UiLanguage::en, true, std::nullopt, false, RootScreen::profileSelection},
        {"active profile", UiLanguage::en, true, QString("Ann"), false, RootScreen::home},
        {"index unreadable", UiLanguage::en, true, QString("Ann"), true, RootScreen::error},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store and Bible for each case, so no case sees another case's stored steps or
        // loaded text.
        newStore();
        newBible();
        seed(c.chosen, c.welcomeSeen, c.profile);
        if (c.indexFails)
            assets->setFailure("assets/bible/index.json", "no such file");
        OstrelAppState state(startOptions());
        // Until initialize() runs, the state reports splash whatever is stored.
        EXPECT_EQ(state.screen(), RootScreen::splash);
        runTask(state.initialize());
        EXPECT_TRUE(state.initialized());
        // Streaming the reached screen's name makes a failing case say where it ended.
        EXPECT_EQ(state.screen(), c.screen) << qPrintable(rootScreenName(state.screen()));
        // error() holds a value in exactly the one case whose index fails.
        EXPECT_EQ(state.error().has_value(), c.indexFails);
    }
}

// Checks two things apart: what chooseLanguage stores and what the Bible service actually opened.
// Example: en with no earlier choice stores "bsb", but bible->translation() stays "hlv" because
// "bsb" does not ship.
TEST_F(RootTest, ChosenLanguageSetsTheTranslationAndTheShippedTextOpens)
{
    struct Case {
        UiLanguage language;
        std::optional<QString> earlier; // a translation chosen before
        QString stored;
        QString current;
    };
    const Case cases[] = {
        {UiLanguage::nw, std::nullopt, "hlv", "hlv"},
        // "bsb" does not ship: it is stored, and the primary text is used.
        {UiLanguage::en, std::nullopt, "bsb", "hlv"},
        {UiLanguage::en, QString("web"), "web", "web"},
        {UiLanguage::nw, QString("web"), "web", "web"},
    };
    for (const Case &c : cases) {
        // The trace shows the language code and the earlier translation, or "-" when there is
        // none.
        SCOPED_TRACE(qPrintable(uiLanguageCode(c.language) + " " + c.earlier.value_or("-")));
        newStore();
        newBible();
        // An earlier choice is written through its own AppSettings before the state exists. The
        // last two cases show it outlasts choosing either language.
        if (c.earlier) {
            AppSettings settings(folder());
            runTask(settings.load());
            runTask(settings.setBibleTranslation(*c.earlier));
        }
        OstrelAppState state(startOptions());
        runTask(state.initialize());
        // With nothing seeded, initialize() must stop on the language step. Otherwise
        // chooseLanguage would be exercised from the wrong screen.
        ASSERT_EQ(state.screen(), RootScreen::language);
        runTask(state.chooseLanguage(c.language));
        EXPECT_EQ(state.screen(), RootScreen::welcome);
        EXPECT_EQ(state.language(), c.language);
        EXPECT_EQ(state.settings().bibleTranslation(), c.stored);
        EXPECT_EQ(bible->translation(), c.current);

        // The next start opens too: a translation that does not ship never locks the app.
        OstrelAppState again(startOptions());
        // A second state on the same store reaches welcome, because the language is chosen but
        // welcome is not seen, and it opens the same text as the first.
        runTask(again.initialize());
        EXPECT_EQ(again.screen(), RootScreen::welcome);
        EXPECT_EQ(bible->translation(), c.current);
    }
}

// A stored bundle translation that cannot be read, however it is damaged, never stops the
// start: the primary text opens, the log says why, and the window is told once.
TEST_F(RootTest, ADamagedStoredBundleOpensThePrimaryTextAndIsToldOnce)
{
    // The bundle path for the stored translation "web". Every case except the catalogue one
    // overwrites these bytes.
    const QString bundle = "assets/bible/web/web.json.gz";
    // A valid gzip bundle. The "cut in half" case keeps only its first half.
    const QByteArray whole = gzip(R"({"title": "Web", "copyright": "None", "chapters": {"GEN_1": {"1": "one"}}})");
    // 4096 bytes filled by a fixed formula, so the "random bytes" case is the same on every run.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    struct Damage {
        const char *name;
        QString path;
        QByteArray bytes;
    };
    // Each case damages one asset in a different way. The last leaves the bundle alone and gives
    // the catalogue entry values of the wrong types.
    const Damage cases[] = {
        {"cut in half", bundle, whole.left(whole.size() / 2)},
        {"random bytes", bundle, noise},
        {"not JSON", bundle, gzip("<html><body>Not found</body></html>")},
        {"gzip bomb", bundle, gzip(QByteArray(kMaxDecompressedAssetBytes + 1, ' '))},
        {"garbage catalogue entry", "assets/bible/web/catalog_entry.json", R"({"books": {"GEN": 5}, "shortTitle": [1]})"},
    };
    for (const Damage &c : cases) {
        SCOPED_TRACE(c.name);
        newStore();
        newBible();
        // An active profile is seeded, so a start that survives the damage lands on home.
        seed(UiLanguage::en, true, QString("Ann"));
        {
            AppSettings settings(folder());
            runTask(settings.load());
            runTask(settings.setBibleTranslation("web"));
        }
        assets->put(c.path, c.bytes);
        // The capture starts before the state exists, so the fallback's log line is caught.
        LogCapture log;
        OstrelAppState state(startOptions());
        runTask(state.initialize());
        // If the start fails, the error text is printed with the failure.
        EXPECT_EQ(state.screen(), RootScreen::home) << qPrintable(state.error().value_or(QString()));
        EXPECT_EQ(bible->translation(), "hlv");
        EXPECT_TRUE(bible->index().has_value());
        // Falling back to "hlv" changes only what is shown, never the stored choice.
        EXPECT_EQ(state.settings().bibleTranslation(), "web") << "the choice stays stored";
        EXPECT_TRUE(log.contains("Translation not loaded, showing the primary text: "));
        // takeTranslationFailure hands the failure over and clears it, which is why the second
        // call right after is empty.
        const std::optional<OstrelAppState::TranslationFailure> told = state.takeTranslationFailure();
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(told->stored, "web");
        EXPECT_FALSE(state.takeTranslationFailure().has_value()) << "told once";
    }
}

// The language shown depends on the stored language and on the administrator flag. Nothing stored
// shows en even for an administrator; a stored ko shows en unless the cloud confirms an
// administrator.
TEST_F(RootTest, LanguageIsEnglishUntilChosenAndKoreanOnlyForTheAdministrator)
{
    struct Case {
        std::optional<UiLanguage> stored;
        bool administrator;
        UiLanguage shown;
    };
    const Case cases[] = {
        {std::nullopt, true, UiLanguage::en},
        {UiLanguage::nw, false, UiLanguage::nw},
        {UiLanguage::ko, false, UiLanguage::en},
        {UiLanguage::ko, true, UiLanguage::ko},
    };
    for (const Case &c : cases) {
        // The trace prints the stored language as an int, or -1 when none is stored.
        SCOPED_TRACE(testing::Message() << (c.stored ? int(*c.stored) : -1) << " admin " << c.administrator);
        newStore();
        newBible();
        seed(c.stored, true);
        useCloud(c.administrator);
        OstrelAppState state(startOptions());
        // Counts changed signals. The test only requires that at least one rebuild was asked for.
        int rebuilds = 0;
        QObject::connect(&state, &OstrelAppState::changed, [&] { ++rebuilds; });
        runTask(state.initialize());
        // The administrator answer arrives after initialize() returns, so the test waits for it
        // before checking the language.
        if (c.administrator) {
            ASSERT_TRUE(waitUntil([&] { return state.admin().isAdmin(); }));
        }
        EXPECT_EQ(state.isAdmin(), c.administrator);
        EXPECT_EQ(state.language(), c.shown);
        EXPECT_GT(rebuilds, 0);
        // Settling and draining here ends this case's background work before the next case
        // replaces the store.
        settle(state);
        drainEvents(20);
    }
}

// With no active profile the scale is 1.0. A font size of 24 against a base of 18 gives 24 / 18 ≈
// 1.333.
TEST_F(RootTest, TextScaleFollowsTheActiveProfilesFontSize)
{
    seed(UiLanguage::en, true);
    OstrelAppState state(startOptions());
    runTask(state.initialize());
    EXPECT_EQ(state.textScale(), 1.0);
    // createProfile's result carries the new profile's id, which is then selected so the font size
    // applies to it.
    runTask(state.profiles().selectProfile(runTask(state.profiles().createProfile("Ann")).profile.id));
    runTask(state.profiles().updateFontSize(24));
    EXPECT_DOUBLE_EQ(state.textScale(), 24.0 / 18.0);
}

TEST_F(RootTest, RetryAfterAFailureStartsTheCloudOnlyOnce)
{
    // A failure after the cloud step: while accounts start, the text switches to a bundle that
    // cannot be read, so the index is missing when the sequence goes on.
    ManualClock clock;
    seed(UiLanguage::nw, true, QString("Ann"));
    useCloud(true);
    // The delay holds the cloud step open long enough to switch the translation underneath it.
    authClient->setDelay(std::chrono::seconds(1));
    assets->setFailure("assets/bible/web/web.json.gz", "no such file");
    LogCapture log;
    StartOptions options = startOptions();
    // Ten seconds is well above the one-second delay, so the cloud step finishes instead of being
    // skipped. The last check confirms it never was.
    options.cloudStartLimit = std::chrono::seconds(10);
    OstrelAppState state(options);
    state.start();
    // Waiting for the first auth call makes sure the cloud step has begun before the switch.
    ASSERT_TRUE(waitUntil([&] { return !authClient->calls().isEmpty(); }));
    fireAndForget(bible->useTranslation("web"), QStringLiteral("Switch: "));
    // Releasing the delayed auth answer lets the sequence go on and find the index missing.
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return state.initialized(); }));
    ASSERT_EQ(state.screen(), RootScreen::error);
    EXPECT_TRUE(state.error()->contains("assets/bible/web")) << qPrintable(*state.error());
    // The cloud did start, but a start that ended on error sends no usage ping.
    EXPECT_TRUE(state.cloudStarted());
    EXPECT_TRUE(pings.isEmpty());

    assets->clearFailure("assets/bible/web/web.json.gz");
    QList<RootScreen> seen;
    QObject::connect(&state, &OstrelAppState::changed, [&] { seen << state.screen(); });
    // retry() goes to splash first: the first change recorded after it is splash.
    state.retry();
    EXPECT_EQ(seen.value(0), RootScreen::splash);
    ASSERT_TRUE(waitUntil([&] { return state.initialized(); }));
    EXPECT_EQ(state.screen(), RootScreen::home);
    // restoreSession is counted across both runs. One call means retry reused the cloud start
    // instead of repeating it.
    EXPECT_EQ(authClient->calls().count("restoreSession"), 1) << qPrintable(authClient->calls().join(", "));
    EXPECT_EQ(pings.size(), 1);
    settle(state);
    drainEvents(20);
    EXPECT_FALSE(log.contains(OstrelAppState::kCloudSkippedPrefix));
}

TEST_F(RootTest, AKeychainThatNeverAnswersDoesNotHoldTheStart)
{
    ManualClock clock;
    seed(UiLanguage::en, true, QString("Ann"));
    useCloud(true);
    // An hour's delay means the keychain does not answer within the test's timeline unless the
    // clock is advanced.
    authClient->setDelay(std::chrono::hours(1));
    LogCapture log;
    StartOptions options = startOptions();
    options.cloudStartLimit = std::chrono::seconds(2);
    OstrelAppState state(options);
    state.start();
    // The limit's timer runs from the moment the keychain is asked; the store's thread may take
    // many turns to get there on a busy machine, and time moved before it would be lost.
    ASSERT_TRUE(waitUntil([&] { return authClient->calls().contains("restoreSession"); }));
    // Events drain but no time passes, so the start is still held by the cloud step.
    drainEvents(20);
    EXPECT_FALSE(state.initialized());
    // Reaching the two-second limit lets the start finish on home with the cloud not yet
    // configured.
    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return state.initialized(); }));
    EXPECT_EQ(state.screen(), RootScreen::home);
    EXPECT_TRUE(log.contains("Firebase services still starting"));
    EXPECT_FALSE(state.auth().config().isConfigured);

    // The cloud start ends on its own once the keychain answers.
    clock.advance(std::chrono::hours(1));
    ASSERT_TRUE(waitUntil([&] { return state.sync().isAvailable(); }));
    EXPECT_TRUE(state.auth().config().isConfigured);
    settle(state);
    clock.advance(std::chrono::hours(2));
    drainEvents(20);
}

TEST_F(RootTest, OfflineStartSkipsTheCloudAndPingsOnlyOnceStarted)
{
    seed(UiLanguage::en, true, QString("Ann"));
    OstrelAppState state(startOptions());
    // No cloud is configured here. A resume before initialize() sends no ping.
    EXPECT_FALSE(state.firebaseReady());
    state.onResumed();
    EXPECT_TRUE(pings.isEmpty());
    runTask(state.initialize());
    EXPECT_FALSE(state.cloudStarted());
    EXPECT_FALSE(state.auth().config().isConfigured);
    // initialize() sends one ping, false because no one is signed in. Each later resume adds
    // another.
    EXPECT_EQ(pings, QList<bool>{false});
    state.onResumed();
    EXPECT_EQ(pings.size(), 2);
}

TEST_F(RootTest, NotNowMakesOneReaderProfileWithoutShowingTheChooser)
{
    seed(UiLanguage::en, false);
    OstrelAppState state(startOptions());
    runTask(state.initialize());
    ASSERT_EQ(state.screen(), RootScreen::welcome);
    QList<RootScreen> seen;
    QObject::connect(&state, &OstrelAppState::changed, [&] { seen << state.screen(); });
    // Both skipWelcome tasks are made before either runs, and they are awaited in reverse order.
    // The result must still be a single "Reader" profile.
    auto first = state.skipWelcome();
    auto second = state.skipWelcome(); // a double press
    runTask(std::move(second));
    runTask(std::move(first));
    EXPECT_EQ(state.screen(), RootScreen::home);
    // The chooser never appears between welcome and home.
    EXPECT_FALSE(seen.contains(RootScreen::profileSelection));
    ASSERT_EQ(state.profiles().profiles().size(), 1);
    EXPECT_EQ(state.profiles().profiles().first().name, "Reader");
    // Skipping marks the account prompt dismissed as well as welcome seen.
    EXPECT_TRUE(state.settings().accountPromptDismissed());
    EXPECT_TRUE(state.settings().welcomeSeen());
}

TEST_F(RootTest, CreateAProfileLeadsToAnEmptyChooserAndLogoutBackToIt)
{
    seed(UiLanguage::nw, false);
    useCloud(true);
    OstrelAppState state(startOptions());
    runTask(state.initialize());
    // Creating from welcome goes to an empty chooser and leaves the account prompt undismissed,
    // unlike skipWelcome.
    runTask(state.createProfileFromWelcome());
    EXPECT_EQ(state.screen(), RootScreen::profileSelection);
    EXPECT_TRUE(state.profiles().profiles().isEmpty());
    EXPECT_FALSE(state.settings().accountPromptDismissed());

    runTask(state.profiles().selectProfile(runTask(state.profiles().createProfile("Ann")).profile.id));
    // profileSelected() must follow selectProfile for the state to move to home.
    state.profileSelected();
    EXPECT_EQ(state.screen(), RootScreen::home);
    // Sign-in completes asynchronously after home shows, so the test waits for the user.
    ASSERT_TRUE(waitUntil([&] { return state.auth().user().has_value(); }));
    // logout() returns to the chooser but keeps the cloud user signed in.
    runTask(state.logout());
    EXPECT_EQ(state.screen(), RootScreen::profileSelection);
    EXPECT_TRUE(state.auth().user().has_value()); // still signed in
    settle(state);
    drainEvents(20);
}

} // namespace
