// Saves the chooser's states when OSTREL_SCREENSHOTS names a folder: the list with three
// profiles (one linked) and empty, the create form and a card's menu, in light and dark, in
// Korean, at 800x600 and 1280x800. The checks hold either way.

#include "app/widgets/kit/overlay_host.h"
#include "tests/app/screens/profile_selection/profile_selection_fixture.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"

#include <QMenu>
#include <QPainter>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class ChooserScreenshots : public ChooserTest {
protected:
    // The window with what is open on top (a popup menu is a window of its own).
    void shoot(const QString &name, QMenu *menu = nullptr)
    {
        // Draining first makes the shot show the state after pending layout and paint.
        drainEvents();
        if (!menu) {
            saveScreenshot(window, name);
            return;
        }
        // The menu is a separate popup window, so grabbing the window leaves it out; the menu's
        // own grab is painted on at its global position mapped into the window.
        QPixmap page = window->grab();
        QPainter painter(&page);
        painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        // saveScreenshot takes a widget, so the composed pixmap becomes the background of a holder
        // of the same size.
        QWidget holder;
        holder.resize(page.size());
        holder.setAutoFillBackground(true);
        QPalette palette;
        palette.setBrush(QPalette::Window, page);
        holder.setPalette(palette);
        saveScreenshot(&holder, name);
    }

    void showSizes(const QString &prefix)
    {
        for (QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            window->resize(size);
            shoot(QStringLiteral("%1_%2x%3").arg(prefix).arg(size.width()).arg(size.height()));
        }
        // Restores 800x600 so the next steps and shots start from the base size.
        window->resize(800, 600);
    }
};

TEST_F(ChooserScreenshots, ListFormAndMenu)
{
    // true starts the services with the cloud configured, so the linked card and the connect entry
    // can appear.
    startServices(true);
    const UserProfile ann = addProfile("Ann");
    const UserProfile ben = addProfile("Ben", QString("#FF9800"));
    // Ben is linked with an email, so the list shows a linked card beside unlinked ones.
    runTask(profiles->updateProfile(
        ben.copyWith({.linkedAccountId = QString("uid-9"), .linkedAccountEmail = QString("ben@example.org")})));
    addProfile("\ucc38\uc2a4\uc5f4", QString("#9C27B0"));
    showChooser();

    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        const QString tone = theme.brightness == Brightness::dark ? "dark" : "light";
        ThemeApplier::apply(window, theme);
        showSizes("chooser_list_" + tone);

        QMenu *menu = openMenu(ann);
        ASSERT_NE(menu, nullptr);
        shoot("chooser_menu_" + tone, menu);
        // Closed before the create form opens, so the popup does not cover it.
        menu->close();

        click(button("profile-create"));
        QTest::keyClicks(nameField(), "Mary");
        click(find<QWidget>("profile-swatch-#2196F3"));
        showSizes("chooser_create_" + tone);
        // Going back returns to the list before the next theme's shots.
        click(find<QWidget>("profile-create-back"));
    }

    ThemeApplier::apply(window, AppTheme::lightTheme());
    // The Korean shots use the light theme and the base window size.
    useLanguage(UiLanguage::ko);
    shoot("chooser_list_ko");
    click(button("profile-create"));
    shoot("chooser_create_ko");
    EXPECT_TRUE(nameField()->isVisible());
}

TEST_F(ChooserScreenshots, ListAndFormAreWholeAtTheLargestTextSize)
{
    startServices(true);
    addProfile("Ann");
    const UserProfile ben = addProfile("Ben", QString("#FF9800"));
    runTask(profiles->updateProfile(
        ben.copyWith({.linkedAccountId = QString("uid-9"), .linkedAccountEmail = QString("ben@example.org")})));
    showChooser();
    // Checks the list whole at the largest text size, then the create form with a name typed in.
    expectWholeAtLargestText(window, "chooser_list_large_text");
    click(button("profile-create"));
    QTest::keyClicks(nameField(), "Mary");
    expectWholeAtLargestText(window, "chooser_create_large_text");
}

TEST_F(ChooserScreenshots, Empty)
{
    // No profiles and no cloud, so the empty state shows.
    startServices(false);
    showChooser();
    EXPECT_TRUE(find<QWidget>("profile-empty")->isVisible());
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        ThemeApplier::apply(window, theme);
        showSizes(theme.brightness == Brightness::dark ? "chooser_empty_dark" : "chooser_empty_light");
    }
}

} // namespace
