/*
 * Tests AppSettings, which loads user settings from a preferences file in a directory, exposes
 * them through getters, writes each setter's change back and emits changed. Each test reads the
 * directory again with a new PreferencesStore or a new AppSettings. That way the checks cover what
 * reached the file, not only what the object holds. Fields, used with expectFields, gives the
 * expected value of every getter at once, with defaults for those a case leaves out.
 */
#include "app/platform/preferences_store.h"
#include "app/services/settings/app_settings.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

// The defaults are the values a fresh AppSettings has, both before and after loading an empty
// directory.
struct Fields {
    ThemeMode themeMode = ThemeMode::system;
    bool accountPromptDismissed = false;
    std::optional<UiLanguage> uiLanguage = std::nullopt;
    bool languageChosen = false;
    bool welcomeSeen = false;
    QString bibleTranslation = "hlv";
    bool translationChosen = false;
};

void expectFields(const AppSettings &s, const Fields &f)
{
    EXPECT_EQ(s.themeMode(), f.themeMode);
    EXPECT_EQ(s.accountPromptDismissed(), f.accountPromptDismissed);
    EXPECT_EQ(s.uiLanguage(), f.uiLanguage);
    EXPECT_EQ(s.languageChosen(), f.languageChosen);
    EXPECT_EQ(s.welcomeSeen(), f.welcomeSeen);
    EXPECT_EQ(s.bibleTranslation(), f.bibleTranslation);
    EXPECT_EQ(s.translationChosen(), f.translationChosen);
}

// Every key the store holds, as text or flag.
QVariantMap stored(const PreferencesStore &store)
{
    // Each key is read as text first, and as a flag when the store reports another type. A key of
    // any third type would throw out of this function.
    QVariantMap out;
    for (const QString &key : store.keys()) {
        try {
            out.insert(key, *store.getString(key));
        } catch (const PreferencesTypeError &) {
            out.insert(key, *store.getBool(key));
        }
    }
    return out;
}

class AppSettingsTest : public ::testing::Test {
protected:
    // Opens a separate store on the same directory on each call, so it sees what AppSettings has
    // written.
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::open(m_dir.path())); }
    std::unique_ptr<AppSettings> loaded()
    {
        auto settings = std::make_unique<AppSettings>(m_dir.path());
        runTask(settings->load());
        return settings;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(AppSettingsTest, FirstStartHasTheInitialValuesAndNotifiesOnce)
{
    AppSettings settings(m_dir.path());
    expectFields(settings, {});
    QSignalSpy spy(&settings, &AppSettings::changed);
    runTask(settings.load());
    expectFields(settings, {});
    // Loading emits changed once even when nothing was stored.
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(AppSettingsTest, SettersStoreTheirKeysAndTheValuesLoadBack)
{
    using Op = std::function<QCoro::Task<>(AppSettings &)>;
    struct Case {
        const char *name;
        std::vector<Op> ops;
        QVariantMap keys; // exactly what the store holds afterwards
        Fields fields;
    };
    const Op chooseNorvan = [](AppSettings &s) { return s.chooseLanguage(UiLanguage::nw); };
    // Korean set for a user who is not the administrator is stored as English. A first language
    // choice stores that language's translation without marking it chosen, and a translation
    // already chosen is kept. An unknown translation name is stored as hlv and marked chosen.
    const Case cases[] = {
        {"Korean for a user is English",
         {[](AppSettings &s) { return s.setLanguage(UiLanguage::ko, false); }},
         {{"uiLanguage", "en"}, {"uiLanguage.chosen", true}},
         {.uiLanguage = UiLanguage::en, .languageChosen = true}},
        {"Korean for the administrator",
         {[](AppSettings &s) { return s.setLanguage(UiLanguage::ko, true); }},
         {{"uiLanguage", "ko"}, {"uiLanguage.chosen", true}},
         {.uiLanguage = UiLanguage::ko, .languageChosen = true}},
        {"first-run Norvan picks hlv but not as a choice",
         {chooseNorvan},
         {{"uiLanguage", "nw"}, {"uiLanguage.chosen", true}, {"bibleTranslation", "hlv"}},
         {.uiLanguage = UiLanguage::nw, .languageChosen = true}},
        {"first-run English picks bsb",
         {[](AppSettings &s) { return s.chooseLanguage(UiLanguage::en); }},
         {{"uiLanguage", "en"}, {"uiLanguage.chosen", true}, {"bibleTranslation", "bsb"}},
         {.uiLanguage = UiLanguage::en, .languageChosen = true, .bibleTranslation = "bsb"}},
        {"an earlier translation choice survives",
         {[](AppSettings &s) { return s.setBibleTranslation("kjv"); }, chooseNorvan},
         {{"bibleTranslation", "kjv"}, {"bibleTranslation.chosen", true}, {"uiLanguage", "nw"}, {"uiLanguage.chosen", true}},
         {.uiLanguage = UiLanguage::nw, .languageChosen = true, .bibleTranslation = "kjv", .translationChosen = true}},
        {"an unknown translation is hlv, chosen",
         {[](AppSettings &s) { return s.setBibleTranslation("xyz"); }},
         {{"bibleTranslation", "hlv"}, {"bibleTranslation.chosen", true}},
         {.translationChosen = true}},
        {"theme mode",
         {[](AppSettings &s) { return s.setThemeMode(ThemeMode::dark); }},
         {{"themeMode", "dark"}},
         {.themeMode = ThemeMode::dark}},
        {"first-run flags",
         {[](AppSettings &s) { return s.markWelcomeSeen(); }, [](AppSettings &s) { return s.dismissAccountPrompt(); }},
         {{"welcome.seen", true}, {"accountLinkPrompt.dismissed", true}},
         {.accountPromptDismissed = true, .welcomeSeen = true}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty directory of its own.
        m_dir = QTemporaryDir();
        auto settings = loaded();
        QSignalSpy spy(settings.get(), &AppSettings::changed);
        for (const Op &op : c.ops)
            runTask(op(*settings));
        // Every setter emits changed exactly once.
        EXPECT_EQ(spy.count(), int(c.ops.size()));
        expectFields(*settings, c.fields);
        EXPECT_EQ(stored(*store()), c.keys);
        // The first instance is destroyed before the directory is read again, so the reload sees
        // only the file.
        settings.reset();

        expectFields(*loaded(), c.fields);
    }
}

TEST_F(AppSettingsTest, LoadTakesOnlyExactNamesAndKeepsTheTranslationAsStored)
{
    auto s = store();
    runTask(s->setString("themeMode", "Dark"));
    runTask(s->setString("uiLanguage", "fr"));
    runTask(s->setString("bibleTranslation", "abc"));
    runTask(s->setBool("uiLanguage.chosen", true));
    // Names must match exactly, so "Dark" and "fr" leave their defaults. An unknown translation is
    // kept as stored, not turned into hlv as the setter would do.
    expectFields(*loaded(), {.languageChosen = true, .bibleTranslation = "abc"});

    runTask(s->setString("themeMode", "light"));
    runTask(s->setString("uiLanguage", "nw"));
    expectFields(*loaded(),
                 {.themeMode = ThemeMode::light, .uiLanguage = UiLanguage::nw, .languageChosen = true, .bibleTranslation = "abc"});
}

TEST_F(AppSettingsTest, AWrongStoredTypeFailsLoadAndChangesNothing)
{
    runTask(store()->setBool("themeMode", true));
    runTask(store()->setString("welcome.seen", "yes"));
    AppSettings settings(m_dir.path());
    QSignalSpy spy(&settings, &AppSettings::changed);
    // Load fails on the key of the wrong type and applies none of the keys, so every field keeps
    // its default and no signal fires.
    EXPECT_THROW(runTask(settings.load()), PreferencesTypeError);
    expectFields(settings, {});
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(AppSettingsTest, ListenersSeeTheNewValueBeforeTheStoreHoldsIt)
{
    auto settings = loaded();
    auto s = store();
    std::vector<std::pair<ThemeMode, std::optional<QString>>> seen;
    QObject::connect(settings.get(), &AppSettings::changed,
                     [&] { seen.emplace_back(settings->themeMode(), s->getString("themeMode")); });
    auto first = settings->setThemeMode(ThemeMode::dark);
    auto second = settings->setThemeMode(ThemeMode::light); // started without waiting: written in call order
    ASSERT_EQ(seen.size(), 2u);
    // The signal fires at the call, before the write. On the first change nothing is stored yet,
    // and by the second the first write holds "dark".
    EXPECT_EQ(seen[0], std::make_pair(ThemeMode::dark, std::optional<QString>()));
    EXPECT_EQ(seen[1], std::make_pair(ThemeMode::light, std::optional<QString>("dark")));
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(s->getString("themeMode"), "light");
}

TEST_F(AppSettingsTest, AFailedWriteIsLoggedAndTheNewValueStays)
{
    auto settings = loaded();
    runTask(settings->markWelcomeSeen()); // the file exists, so the next write must grow it
    test::LogCapture log;
    {
        // A size limit of zero makes writing the grown file fail.
        test::FileSizeLimit limit(0);
        ASSERT_TRUE(limit.active());
        runTask(settings->setBibleTranslation("kjv")); // the caller learns nothing
    }
    EXPECT_EQ(settings->bibleTranslation(), "kjv");
    ASSERT_EQ(log.lines().size(), 1);
    // Only one line is logged, and the setter's task still completes normally.
    EXPECT_TRUE(log.lines().first().startsWith("AppSettings: could not save settings: Could not save preferences to "));
}

TEST_F(AppSettingsTest, TheShownLanguageIsEnglishUntilChosenAndKoreanOnlyForTheAdministrator)
{
    auto settings = loaded();
    // With nothing chosen, English is shown even to the administrator.
    EXPECT_EQ(settings->shownLanguage(true), UiLanguage::en) << "nothing chosen yet";

    runTask(settings->chooseLanguage(UiLanguage::nw));
    EXPECT_EQ(settings->shownLanguage(false), UiLanguage::nw);

    runTask(settings->setLanguage(UiLanguage::ko, true));
    EXPECT_EQ(settings->shownLanguage(true), UiLanguage::ko);
    EXPECT_EQ(settings->shownLanguage(false), UiLanguage::en) << "stored Korean shows as English to others";
}

TEST_F(AppSettingsTest, SettingsThatGoWhileTheyLoadAreLeftAlone)
{
    auto settings = std::make_unique<AppSettings>(m_dir.path());
    bool done = false;
    // The coroutine lambda captures nothing, so its frame holds only its parameters and outlives
    // the lambda object.
    auto load = [](AppSettings *s, bool *finished) -> QCoro::Task<> {
        co_await s->load();
        *finished = true;
    };
    load(settings.get(), &done);
    settings.reset(); // gone with its app while the file is opened
    // The load still finishes after its AppSettings has been destroyed.
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
}
