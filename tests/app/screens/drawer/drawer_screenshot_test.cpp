// Saves the open side menu when OSTREL_SCREENSHOTS names a folder: with a linked profile, in
// light and dark, in Korean for the administrator, at 800x600 and 1280x800, and its language
// dialog. The checks hold either way.

#include "app/screens/drawer/app_drawer.h"
#include "app/theme/app_theme.h"
#include "tests/app/screens/drawer/shell_fixture.h"
#include "tests/support/screenshots.h"

#include <QLabel>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Opens the drawer as the shell's side menu and saves the window at two sizes; the fixture's
// `admin` flag sets both the language of the copy and the drawer's administrator flag.
class DrawerScreenshots : public ShellTest {
protected:
    void openDrawer()
    {
        AppDrawer::Options options;
        options.verseSettings = {reminders.notifications.get(), reminders.folder()};
        // This is set before the drawer is built, because the services hand `admin` to pages as
        // they are made.
        services.handle.isAdmin = admin;
        auto *drawer = new AppDrawer(services, [] {}, [] {}, options);
        // finishSlide puts the menu in its resting place, so each picture shows it fully open
        // rather than partway through the slide.
        OverlayHost::of(window)->openSideMenu(drawer)->finishSlide();
        drainEvents();
    }

    void showSizes(const QString &prefix)
    {
        for (QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            window->resize(size);
            drainEvents();
            saveScreenshot(window, QStringLiteral("%1_%2x%3").arg(prefix).arg(size.width()).arg(size.height()));
        }
        // The window goes back to 800x600, so the next theme pass and the language dialog start
        // from the smaller size.
        window->resize(800, 600);
    }
};

} // namespace

TEST_F(DrawerScreenshots, OpenMenu)
{
    startShell(true, true);
    const UserProfile ann = activate("Ann");
    runTask(profiles->updateProfile(
        ann.copyWith({.linkedAccountId = QString("uid-1"), .linkedAccountEmail = QString("ann@example.org")})));
    // A plain label sits under the menu, so the pictures show the overlay covering page content.
    auto *behind = new QLabel("The home screen", tabPage);
    behind->setGeometry(20, 20, 400, 40);
    openDrawer();

    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        const QString tone = theme.brightness == Brightness::dark ? "dark" : "light";
        ThemeApplier::apply(window, theme);
        showSizes("drawer_" + tone);
    }
    ThemeApplier::apply(window, AppTheme::lightTheme());
    clickKey("drawer-language");
    saveScreenshot(window, "drawer_language_dialog");
    ASSERT_NE(topDialog(), nullptr);
    clickKey("drawer-language-ko");
    // The choice reaches the settings asynchronously, so the test polls for it. Their changed
    // signal re-provides the copy, and drainEvents lets the labels update before the check.
    ASSERT_TRUE(waitUntil([this] { return settings->uiLanguage() == UiLanguage::ko; }));
    drainEvents();
    EXPECT_EQ(find<QLabel>("drawer-section-account")->text(), QString::fromUtf8("계정"));
    showSizes("drawer_ko");
}
