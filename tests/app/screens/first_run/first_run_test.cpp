// The first-run pages, the splash and the start-up error page: their texts in each language,
// their buttons, and screenshots of each (OSTREL_SCREENSHOTS) in light and dark.

#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/first_run/language_start_screen.h"
#include "app/screens/first_run/welcome_start_screen.h"
#include "app/screens/start_up/splash_screen.h"
#include "app/screens/start_up/start_error_page.h"
#include "app/widgets/brand_logo.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Puts one start-up page at a time into the window's margin-free column and looks up its widgets
// by object name. Tests delete a page before showing the next, so each key finds a single widget.
class FirstRun : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // The page is added to the layout, which parents it to the window, and events are drained so
    // its texts and sizes are laid out before any check.
    template <class Page>
    Page *show(Page *page)
    {
        window->layout()->addWidget(page);
        drainEvents();
        return page;
    }

    QString text(const QString &key) const
    {
        // A missing label becomes a readable placeholder such as "<missing splash-title>". The
        // comparison then fails and names the key, instead of dereferencing null.
        auto *label = find<QLabel>(key);
        return label ? label->text() : QStringLiteral("<missing %1>").arg(key);
    }

    void click(const QString &key) const
    {
        auto *button = find<QPushButton>(key);
        // ASSERT only leaves this helper, not the calling test, so the test goes on after a
        // missing button.
        ASSERT_NE(button, nullptr) << qPrintable(key);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Saves two pictures per call, for example "start_error_light" and "start_error_dark". It then
    // restores the light theme, so later checks in the test see the default look.
    void shootInBothThemes(const QString &name)
    {
        for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
            ThemeApplier::apply(window, theme);
            drainEvents();
            saveScreenshot(window, name + (theme.brightness == Brightness::dark ? "_dark" : "_light"));
        }
        ThemeApplier::apply(window, AppTheme::lightTheme());
    }
};

TEST_F(FirstRun, LanguagePageOffersBothLanguagesWhateverTheUiLanguage)
{
    // Another UI language in force changes none of the page's texts.
    AppCopyScope::provide(window, AppCopy(UiLanguage::nw));
    // An empty optional tells "no choice yet" apart from either language.
    std::optional<UiLanguage> chosen;
    auto *page = show(new LanguageStartScreen([&](UiLanguage language) { chosen = language; }));
    EXPECT_EQ(page->objectName(), "language-start");
    EXPECT_EQ(text("language-start-name"), "Ostrel");
    EXPECT_EQ(text("language-start-native-name"), AppCopy(UiLanguage::nw).appTitle());
    EXPECT_EQ(text("language-start-title"),
              AppCopy(UiLanguage::en).languageTitle() + "\n" + AppCopy(UiLanguage::nw).languageTitle());
    EXPECT_EQ(find<QPushButton>("choose-english")->text(), "English");
    EXPECT_EQ(find<QPushButton>("choose-norvan")->text(), "Norvan");
    ASSERT_NE(page->findChild<BrandLogo *>(), nullptr);
    EXPECT_EQ(page->findChild<BrandLogo *>()->logoSize(), LanguageStartScreen::kLogoSize);

    click("choose-norvan");
    EXPECT_EQ(chosen, UiLanguage::nw);
    click("choose-english");
    EXPECT_EQ(chosen, UiLanguage::en);
    // Return on the focused first button chooses English, as a default button would.
    chosen.reset();
    // Because `chosen` was cleared just before this line, only the Return key can set it to
    // English here.
    QTest::keyClick(find<QPushButton>("choose-english"), Qt::Key_Return);
    EXPECT_EQ(chosen, UiLanguage::en);
}

TEST_F(FirstRun, ProductNameColourFollowsTheBrightnessOnly)
{
    show(new LanguageStartScreen({}));
    auto *name = find<QLabel>("language-start-name");
    // The window starts in the light theme, so the first check reads the light constant.
    EXPECT_EQ(name->palette().color(QPalette::WindowText), argbColor(LanguageStartScreen::kNameColorLight));
    ThemeApplier::apply(window, AppTheme::darkTheme());
    EXPECT_EQ(name->palette().color(QPalette::WindowText), argbColor(LanguageStartScreen::kNameColorDark));
    // The shots come after the colour checks, and shootInBothThemes leaves the window light again.
    shootInBothThemes("first_run_language");
}

TEST_F(FirstRun, WelcomePageSpeaksTheLanguageItIsGiven)
{
    for (UiLanguage language : {UiLanguage::en, UiLanguage::nw}) {
        SCOPED_TRACE(qPrintable(uiLanguageCode(language)));
        // The scope says otherwise: the page follows its input.
        AppCopyScope::provide(window, AppCopy(language == UiLanguage::en ? UiLanguage::nw : UiLanguage::en));
        int created = 0;
        int skipped = 0;
        // Counters prove that each button fires its own callback exactly once per language.
        auto *page = show(new WelcomeStartScreen(language, [&] { ++created; }, [&] { ++skipped; }));
        const AppCopy copy(language);
        EXPECT_EQ(page->objectName(), "welcome-start");
        EXPECT_EQ(text("welcome-title"), copy.welcomeTitle());
        EXPECT_EQ(text("welcome-body"), copy.welcomeBody());
        EXPECT_EQ(text("welcome-offline"), copy.welcomeOffline());
        EXPECT_EQ(find<QPushButton>("welcome-create-profile")->text(), copy.createProfile());
        EXPECT_EQ(find<QPushButton>("welcome-skip")->text(), copy.notNow());
        click("welcome-create-profile");
        click("welcome-skip");
        EXPECT_EQ(created, 1);
        EXPECT_EQ(skipped, 1);
        shootInBothThemes(QStringLiteral("first_run_welcome_") + uiLanguageCode(language));
        // The page is deleted before the next language, so the keys in the next pass find the new
        // page only.
        delete page;
    }
    // Pins one English string so that a change to the copy shows up here too.
    EXPECT_EQ(AppCopy(UiLanguage::en).welcomeTitle(), "Keep your notes safe");
}

TEST_F(FirstRun, LanguageAndWelcomePagesAreWholeAtTheLargestTextSize)
{
    show(new LanguageStartScreen({}));
    expectWholeAtLargestText(window, "first_run_language_large_text");
    // The language page is found by its object name and removed before the welcome pages are shown
    // in the same column.
    delete find<LanguageStartScreen>("language-start");
    for (UiLanguage language : {UiLanguage::en, UiLanguage::nw}) {
        auto *page = show(new WelcomeStartScreen(language, {}, {}));
        expectWholeAtLargestText(window, QStringLiteral("first_run_welcome_large_text_") + uiLanguageCode(language));
        delete page;
    }
}

TEST_F(FirstRun, SplashShowsTheNorvanWordAndLoading)
{
    AppCopyScope::provide(window, AppCopy(UiLanguage::en));
    auto *splash = show(new SplashScreen);
    EXPECT_EQ(splash->objectName(), "splash");
    EXPECT_EQ(text("splash-title"), AppCopy(UiLanguage::nw).bible());
    // The loading text ends in a single ellipsis character (U+2026), not three dots.
    EXPECT_EQ(text("splash-loading"), QString::fromUtf8("Loading\u2026"));
    EXPECT_EQ(splash->findChild<BrandLogo *>()->logoSize(), SplashScreen::kLogoSize);
    // The spinner's preferred size is fixed at 22 by 22, whatever the theme or language.
    EXPECT_EQ(find<QWidget>("splash-spinner")->sizeHint(), QSize(22, 22));
    shootInBothThemes("start_splash");
}

TEST_F(FirstRun, ErrorPageIsEnglishAndRetries)
{
    // The scope is set to Norvan, yet the checks below expect English, so the page does not take
    // its texts from the scope.
    AppCopyScope::provide(window, AppCopy(UiLanguage::nw));
    int retries = 0;
    // The message is shown unchanged, and the callback counts retries.
    show(new StartErrorPage("index.json: no such file", [&] { ++retries; }));
    EXPECT_EQ(text("start-error-title"), "Could not start");
    EXPECT_EQ(text("start-error-message"), "index.json: no such file");
    EXPECT_EQ(find<QPushButton>("start-error-retry")->text(), "Try again");
    click("start-error-retry");
    EXPECT_EQ(retries, 1);
    shootInBothThemes("start_error");
}

} // namespace
