// Saves My page when OSTREL_SCREENSHOTS names a folder: linked, unlinked, with the King James
// Version, and for the administrator; in light and dark, in Korean, at 800x600 and 1280x800,
// and each whole page in a window tall enough for it. The checks hold either way.

#include "app/theme/app_theme.h"
#include "tests/app/screens/my_page/my_page_fixture.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class MyPageScreenshots : public MyPageTest {
protected:
    void shoot(const QString &prefix)
    {
        for (QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            window->resize(size);
            drainEvents();
            saveScreenshot(window, QStringLiteral("%1_%2x%3").arg(prefix).arg(size.width()).arg(size.height()));
        }
        // The whole list at once.
        const int full = find<QWidget>("my-page-list")->sizeHint().height() + 80;
        window->resize(800, full);
        drainEvents();
        saveScreenshot(window, prefix + "_full");
        window->resize(800, 600);
        drainEvents();
    }

    void shootThemes(const QString &prefix)
    {
        for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
            ThemeApplier::apply(window, theme);
            shoot(prefix + (theme.brightness == Brightness::dark ? "_dark" : "_light"));
        }
        ThemeApplier::apply(window, AppTheme::lightTheme());
    }
};

} // namespace

TEST_F(MyPageScreenshots, UnlinkedAndLinked)
{
    showPage(true);
    const UserProfile ann = activate("Ann");
    shootThemes("my_page_unlinked");
    runTask(profiles->updateProfile(
        ann.copyWith({.linkedAccountId = QString("uid-1"), .linkedAccountEmail = QString("ann@example.org")})));
    shootThemes("my_page_linked");
    EXPECT_TRUE(find<QWidget>("delete-account")->isVisible());
}

TEST_F(MyPageScreenshots, KingJamesForTheAdministratorInKorean)
{
    showPage(false, true);
    activate("\ucc38\uc2a4\uc5f4", QString("#9C27B0"));
    runTask(settings->setBibleTranslation("kjv"));
    runTask(bible.useTranslation("kjv"));
    drainEvents();
    shootThemes("my_page_kjv_admin");
    runTask(settings->setLanguage(UiLanguage::ko, true));
    drainEvents();
    shoot("my_page_kjv_admin_ko");
    EXPECT_TRUE(find<QWidget>("open-versions")->isVisible());
    EXPECT_NE(find<QWidget>("kjv-crown-patent-local"), nullptr);
}

TEST_F(MyPageScreenshots, PageLicenceCardAndCopyrightAreWholeAtTheLargestTextSize)
{
    showPage(true);
    activate("Ann");
    runTask(profiles->updateFontSize(28));
    for (const char *translation : {"web", "kjv"}) {
        runTask(settings->setBibleTranslation(translation));
        runTask(bible.useTranslation(translation));
        drainEvents();
        expectWholeAtLargestText(window, QStringLiteral("my_page_large_text_%1").arg(translation));
    }
    // Where the licence card stands, at the end of the page.
    auto *scroll = find<QScrollArea>("my-page-scroll");
    expectWholeAtLargestText(window, "my_page_large_text_end", [scroll] {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        drainEvents();
    });
    clickKey("open-copyright");
    expectWholeAtLargestText(window, "copyright_large_text");
}
