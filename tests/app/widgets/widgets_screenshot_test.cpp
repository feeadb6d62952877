// Draws a page with the menu button, the text-size buttons and content kept 840 wide, and
// saves it when OSTREL_SCREENSHOTS names a folder. The checks hold either way.

#include "app/l10n/app_copy_scope.h"
#include "app/models/text_scale.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/app_menu_button_slot.h"
#include "app/widgets/app_menu_scope.h"
#include "app/widgets/content_width.h"
#include "app/widgets/text_scale_buttons.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/screenshots.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

TEST_F(KitTest, TextScaleAndContentWidthScreenshot)
{
    // The profile store lives in this temporary folder, so the profile made here and its font size
    // go away with the test.
    QTemporaryDir dir;
    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService profiles(dir.path(), &bible);
    // runTask waits for each task to finish, so the profile is created and selected before
    // TextScaleButtons is built on the service.
    runTask(profiles.initialize());
    const UserProfile made = runTask(profiles.createProfile("Anna")).profile;
    runTask(profiles.selectProfile(made.id));

    AppCopyScope::provide(window, AppCopy(UiLanguage::en));
    // The menu action does nothing; the test only checks that the slot puts a button named
    // app-menu-button into the bar.
    AppMenuScope::provide(window, {[] {}, true});
    auto *column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget;
    setThemeRole(bar, ThemeRole::topBar);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 4, 8, 4);
    barRow->addWidget(new AppMenuButtonSlot);
    auto *title = new QLabel("Reading chart");
    setThemeRole(title, ThemeRole::topBarTitle);
    barRow->addWidget(title, 1);
    auto *buttons = new TextScaleButtons(&profiles);
    barRow->addWidget(buttons);
    column->addWidget(bar);

    auto *content = new QWidget;
    auto *cards = new QVBoxLayout(content);
    for (const char *text : {"Genesis: 12 of 50 chapters read", "Exodus: 3 of 40 chapters read"}) {
        auto *card = new QLabel(text);
        setThemeRole(card, ThemeRole::card);
        card->setMargin(16);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    // ContentWidth keeps the content 840 wide and centres it. With the window at 1000, (1000 -
    // 840) / 2 = 80, which is the x checked below.
    column->addWidget(new ContentWidth(content), 1);

    window->resize(1000, 400);
    // 28 is the top rung of the ladder. The down button must therefore be enabled and the up
    // button disabled, in both themes.
    runTask(profiles.updateFontSize(28));
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        const QString name = theme.brightness == Brightness::light ? "light" : "dark";
        // textScaleFor(28) is 28 / 18, about 1.556, so both themes are drawn at the largest text
        // scale.
        ThemeApplier::apply(window, theme, textScaleFor(28)); // as the root does for the profile's size
        // Pending layout and style events are processed before any geometry or enabled state is
        // read.
        drainEvents(20);

        EXPECT_EQ(find<QWidget>("content-width")->geometry().width(), 840);
        EXPECT_EQ(find<QWidget>("content-width")->geometry().x(), 80);
        EXPECT_NE(find<QToolButton>("app-menu-button"), nullptr);
        EXPECT_TRUE(find<QToolButton>("textScaleDown")->isEnabled());
        EXPECT_FALSE(find<QToolButton>("textScaleUp")->isEnabled());
        // Each theme saves two images, the whole page and the buttons alone, named with a light or
        // dark suffix.
        saveScreenshot(window, "text_scale_content_width-" + name);
        saveScreenshot(buttons, "text_scale_buttons-" + name);
    }
}
