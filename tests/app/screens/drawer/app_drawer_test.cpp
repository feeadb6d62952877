#include "app/widgets/clamped_label.h"
#include "app/screens/drawer/app_drawer.h"
#include "app/widgets/copyright_page.h"
#include "app/widgets/kit/list_row.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/segmented_control.h"
#include "tests/app/screens/drawer/shell_fixture.h"
#include "tests/support/keyboard_checks.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Fixture on ShellTest. It counts calls to the drawer's two callbacks and keeps a guarded pointer
// to the current drawer.
class DrawerTest : public ShellTest {
protected:
    // Opens the menu as the home screen does, its slide ended.
    AppDrawer *openDrawer()
    {
        // A menu that slid out before is gone, so that the keys name the new one's parts.
        for (SideMenuOverlay *closed : window->findChildren<SideMenuOverlay *>())
            closed->finishSlide();
        flushDeletes();
        AppDrawer::Options options;
        // The daily-verse entry is given the reminders' notifications and folder.
        options.verseSettings = {reminders.notifications.get(), reminders.folder()};
        // Set before the drawer is built; the language dialog offers Korean only when this flag is
        // set.
        services.handle.isAdmin = admin;
        drawer = new AppDrawer(services, [this] { ++myPageOpened; }, [this] { ++chartOpened; }, options);
        // The slide is finished at once, so tests act on a menu that is fully open.
        OverlayHost::of(window)->openSideMenu(drawer)->finishSlide();
        drainEvents();
        return drawer;
    }

    ListRow *row(const QString &key) const { return find<ListRow>(key); }
    QString subtitle(const QString &key) const { return row(key)->subtitle(); }
    QString accountLine() const { return find<ClampedLabel>("drawer-account-line")->text(); }

    // QPointer becomes null once the drawer is destroyed after its menu closes.
    QPointer<AppDrawer> drawer;
    int myPageOpened = 0;
    int chartOpened = 0;
};

// A copy of the profile linked to an account, with or without a stored e-mail address.
UserProfile linkedCopy(const UserProfile &profile, std::optional<QString> email)
{
    return profile.copyWith({.linkedAccountId = QString("uid-1"), .linkedAccountEmail = email});
}

} // namespace

TEST_F(DrawerTest, HeaderShowsTheNameAndTheActiveProfilesAccount)
{
    startShell(false);
    openDrawer();
    EXPECT_EQ(find<QLabel>("drawer-title")->text(), "Ostrel");
    // Four cases for the account line: no profile gives an empty, hidden line; an unlinked profile
    // gives the name and "Not connected"; a linked one with an e-mail gives the e-mail; a linked
    // one without gives the name alone.
    EXPECT_EQ(accountLine(), "") << "no profile: only the app's name";
    EXPECT_TRUE(find<ClampedLabel>("drawer-account-line")->isHidden());

    const UserProfile ann = activate("Ann");
    EXPECT_EQ(accountLine(), "Ann \u00b7 Not connected to an account");
    EXPECT_TRUE(find<ClampedLabel>("drawer-account-line")->isVisible());

    runTask(profiles->updateProfile(linkedCopy(ann, QString("ann@example.org"))));
    EXPECT_EQ(accountLine(), "ann@example.org");
    runTask(profiles->updateProfile(linkedCopy(ann, std::nullopt).copyWith({.name = QString("Ann B")})));
    EXPECT_EQ(accountLine(), "Ann B") << "linked without a stored e-mail: the name alone";
}

TEST_F(DrawerTest, LongAccountLineTakesTwoLinesAtMost)
{
    startShell(false);
    const UserProfile ann = activate("Ann");
    // 120 letters before the domain are more than two lines can hold, so the label clamps and ends
    // with an ellipsis.
    runTask(profiles->updateProfile(linkedCopy(ann, QString(120, u'a') + "@example.org")));
    openDrawer();
    const QStringList lines = find<ClampedLabel>("drawer-account-line")->shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(u'\u2026'));
}

TEST_F(DrawerTest, LanguageDialogOffersKoreanOnlyToTheAdministrator)
{
    startShell(false);
    // Korean is stored before the menu opens. A user sees English and no Korean row; the
    // administrator sees Korean and its row.
    runTask(settings->setLanguage(UiLanguage::ko, true));
    struct Case {
        bool admin;
        QString subtitle;
        QStringList rows;
    };
    for (const Case &c : {Case{false, "English", {"drawer-language-en", "drawer-language-nw"}},
                          Case{true, QString::fromUtf8("한국어"),
                               {"drawer-language-en", "drawer-language-nw", "drawer-language-ko"}}}) {
        SCOPED_TRACE(c.admin ? "administrator" : "user");
        admin = c.admin;
        provideCopy();
        openDrawer();
        EXPECT_EQ(subtitle("drawer-language"), c.subtitle) << "a stored Korean shows as English but to the administrator";
        clickKey("drawer-language");
        EXPECT_EQ(dialogRowKeys(), c.rows);
        topDialog()->dismiss();
        drainEvents();
        EXPECT_EQ(settings->uiLanguage(), UiLanguage::ko) << "dismissing changes nothing";
        ASSERT_NE(sideMenu(), nullptr) << "the menu stays open";
        // Closes the menu so the next case opens its own drawer with the changed admin flag.
        sideMenu()->dismiss();
    }
}

TEST_F(DrawerTest, ChoosingALanguageStoresItAndTheMenuFollows)
{
    startShell(false);
    activate("Ann");
    openDrawer();
    clickKey("drawer-language");
    ASSERT_NE(find<QWidget>("drawer-language-nw"), nullptr);
    EXPECT_TRUE(find<QAbstractButton>("drawer-language-en")->isChecked()) << "the current language is marked";
    // The choice is stored and the open menu relabels itself in Norvan.
    clickKey("drawer-language-nw");
    ASSERT_TRUE(waitUntil([this] { return settings->uiLanguage() == UiLanguage::nw; }));
    drainEvents();
    EXPECT_NE(sideMenu(), nullptr) << "the menu stays open";
    EXPECT_EQ(subtitle("drawer-language"), "Norvan");
    EXPECT_EQ(row("drawer-daily-verse")->title(), QString::fromUtf8("Өдрийн үг"));
    EXPECT_EQ(row("drawer-copyright")->title(), QString::fromUtf8("Зохиогчийн эрх"));
    EXPECT_EQ(row("drawer-privacy")->title(), QString::fromUtf8("Нууцлалын бодлого"));
    EXPECT_EQ(row("drawer-support")->title(), QString::fromUtf8("Тусламж"));
    EXPECT_EQ(row("drawer-account")->title(), QString::fromUtf8("Профайл ба нэвтрэлт"));
    EXPECT_EQ(subtitle("drawer-copyright"), "Halvren (HLV)");
    // The version number is shown unchanged in every language.
    EXPECT_EQ(subtitle("drawer-version"), "1.0.3");
}

TEST_F(DrawerTest, TranslationDialogOffersOnlyShippedTextAndSwitchesIt)
{
    startShell(false);
    openDrawer();
    EXPECT_EQ(subtitle("drawer-translation"), "Ostrel (HLV 2015)");
    clickKey("drawer-translation");
    // Only the three texts that ship are offered, in this order.
    EXPECT_EQ(dialogRowKeys(),
              QStringList({"drawer-translation-hlv", "drawer-translation-web", "drawer-translation-kjv"}))
        << "the Berean Standard Bible does not ship";
    clickKey("drawer-translation-kjv");
    ASSERT_TRUE(waitUntil([this] { return settings->bibleTranslation() == "kjv"; }));
    // The subtitle follows the stored choice at once, while the index reports the new version only
    // after it has loaded.
    EXPECT_EQ(subtitle("drawer-translation"), "King James Version") << "at once";
    ASSERT_TRUE(waitUntil([this] { return bible.index() && bible.index()->version == "KJV"; }));

    // Picking the translation already in use must emit no change, yet the choice still counts as
    // made.
    QSignalSpy switches(&bible, &BibleService::changed);
    clickKey("drawer-translation");
    clickKey("drawer-translation-kjv");
    ASSERT_TRUE(waitUntil([this] { return topDialog() == nullptr; }));
    drainEvents(20);
    EXPECT_EQ(switches.count(), 0) << "the same translation reloads nothing";
    EXPECT_TRUE(settings->translationChosen());
}

TEST_F(DrawerTest, StoredTranslationThatDoesNotShipShowsWhatIsRead)
{
    startShell(false);
    // The stored "bsb" does not ship, so the drawer names and checks the text that is actually
    // read.
    runTask(settings->chooseLanguage(UiLanguage::en)); // first run stores "bsb" for English
    ASSERT_EQ(settings->bibleTranslation(), "bsb");
    openDrawer();
    EXPECT_EQ(subtitle("drawer-translation"), "Ostrel (HLV 2015)");
    clickKey("drawer-translation");
    EXPECT_TRUE(find<QAbstractButton>("drawer-translation-hlv")->isChecked());
    topDialog()->dismiss();
}

// The primary slot and the "web" bundle hold one text: it is offered once, under the name its
// data gives, whichever id was stored.
TEST_F(DrawerTest, ATextShippedTwiceIsOfferedOnceUnderItsOwnName)
{
    // For each stored id the subtitle and the checked row show the name in the text's own data,
    // and the "web" row is not offered on its own.
    shipWebInThePrimarySlot();
    startShell(false);
    for (const char *stored : {"bsb", "web", "hlv"}) {
        SCOPED_TRACE(stored);
        runTask(settings->setBibleTranslation(stored));
        openDrawer();
        EXPECT_EQ(subtitle("drawer-translation"), "World English Bible");
        clickKey("drawer-translation");
        EXPECT_EQ(dialogRowKeys(), QStringList({"drawer-translation-hlv", "drawer-translation-kjv"}));
        EXPECT_TRUE(find<QAbstractButton>("drawer-translation-hlv")->isChecked());
        EXPECT_EQ(find<QAbstractButton>("drawer-translation-hlv")->text(), "World English Bible");
        topDialog()->dismiss();
        drainEvents();
        // Closed between iterations so each id is checked on a fresh drawer.
        dismissSideMenu(drawer);
        drainEvents();
    }
}

TEST_F(DrawerTest, MyPageAndTheChartCloseTheMenuAndCallTheirActions)
{
    startShell(false);
    openDrawer();
    clickKey("drawer-account");
    EXPECT_EQ(myPageOpened, 1);
    EXPECT_EQ(sideMenu(), nullptr);

    openDrawer();
    clickKey("drawer-reading-chart");
    EXPECT_EQ(chartOpened, 1);
    EXPECT_EQ(sideMenu(), nullptr);
}

TEST_F(DrawerTest, PagesCoverTheHomeScreenAndBackReturnsWithTheMenuClosed)
{
    startShell(false);
    // A page is pushed onto the tab's stack first, to check that opening and leaving a menu page
    // does not touch it.
    auto *pushed = new QWidget;
    pushed->setObjectName("tab-second-page");
    tabStack->pushPage(pushed);
    struct Case {
        const char *row;
        const char *page;
        QString title;
    };
    for (const Case &c : {Case{"drawer-daily-verse", "verse-notification-settings", "Daily verse"},
                          Case{"drawer-copyright", "copyright-page", "Copyright"}}) {
        SCOPED_TRACE(c.row);
        openDrawer();
        click(row(c.row));
        EXPECT_EQ(sideMenu(), nullptr) << "the menu closes";
        ASSERT_EQ(rootStack->depth(), 2) << "on the app's top-level stack";
        QWidget *route = rootStack->top();
        EXPECT_EQ(route->objectName(), "menu-page");
        ASSERT_NE(route->findChild<QWidget *>(c.page), nullptr);
        EXPECT_TRUE(route->isVisible());
        EXPECT_FALSE(home->isVisible()) << "the page covers the home screen";
        EXPECT_EQ(tabStack->depth(), 2) << "the tab's stack is left as it was";

        // Escape goes to the focused widget, or to the page itself when nothing has focus.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : route, Qt::Key_Escape);
        drainEvents();
        EXPECT_EQ(rootStack->depth(), 1);
        EXPECT_TRUE(home->isVisible());
        EXPECT_EQ(tabStack->top(), pushed) << "back returns to the tab as it was";
        EXPECT_EQ(sideMenu(), nullptr);
    }
}

TEST_F(DrawerTest, CopyrightPageIsTitledInTheMenusLanguage)
{
    startShell(false);
    runTask(settings->setLanguage(UiLanguage::ko, false));
    runTask(settings->setLanguage(UiLanguage::nw, false));
    openDrawer();
    clickKey("drawer-copyright");
    auto *page = find<CopyrightPage>("copyright-page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->appBar()->title(), QString::fromUtf8("Зохиогчийн эрх"));
}

TEST_F(DrawerTest, WebPagesOpenInTheBrowserWithTheMenuOpen)
{
    startShell(false);
    // The launcher reports failure, yet both links are still attempted, the menu stays open and no
    // snackbar appears.
    launcher.succeeds = false;
    openDrawer();
    clickKey("drawer-privacy");
    clickKey("drawer-support");
    ASSERT_EQ(launcher.opened.size(), 2);
    EXPECT_TRUE(launcher.opened[0].path().endsWith("/privacy"));
    EXPECT_TRUE(launcher.opened[1].path().endsWith("/support"));
    EXPECT_NE(sideMenu(), nullptr);
    EXPECT_EQ(snackText(), "") << "a failed launch shows nothing";
}

TEST_F(DrawerTest, TextSizeAndThemeFollowTheServices)
{
    startShell(false);
    openDrawer();
    // Without a profile the text size stays at its base of 18. With one, a single step up gives
    // 20.
    EXPECT_EQ(subtitle("drawer-text-size"), "18") << "no profile: the base size";
    click(find<QToolButton>("textScaleUp"));
    click(find<QToolButton>("textScaleDown"));
    drainEvents();
    EXPECT_EQ(subtitle("drawer-text-size"), "18") << "A− and A+ change nothing without a profile";
    EXPECT_NE(sideMenu(), nullptr);

    activate("Ann");
    click(find<QToolButton>("textScaleUp"));
    ASSERT_TRUE(waitUntil([this] { return subtitle("drawer-text-size") == "20"; }));

    auto *theme = find<SegmentedControl>("drawer-theme");
    // The theme control works both ways: clicking it stores the mode, and a mode stored through
    // settings moves its selection.
    EXPECT_EQ(theme->selected(), "system");
    EXPECT_EQ(theme->segment("system")->text(), "System");
    clickKey("drawer-theme-dark");
    EXPECT_EQ(settings->themeMode(), ThemeMode::dark);
    runTask(settings->setThemeMode(ThemeMode::light));
    EXPECT_EQ(theme->selected(), "light");
    EXPECT_NE(sideMenu(), nullptr) << "the theme control leaves the menu open";
}

TEST_F(DrawerTest, KeyboardAloneWalksTheMenuOpensADialogAndClosesStepByStep)
{
    startShell(false);
    activate("Ann");
    openDrawer();
    // The first tab stop is the account row, and the stops must follow the menu's reading order.
    const QList<QWidget *> stops = tabStops(drawer);
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_EQ(stops.first(), row("drawer-account"));
    expectReadingOrder(drawer, stops);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row("drawer-account")) << "Tab enters the menu at its first entry";
    QTest::keyClick(row("drawer-account"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row("drawer-language"));

    QTest::keyClick(row("drawer-language"), Qt::Key_Return);
    ASSERT_NE(topDialog(), nullptr) << "Return opens the language dialog";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(topDialog(), nullptr) << "Esc closes the dialog alone";
    EXPECT_NE(sideMenu(), nullptr) << "the menu stays open";
    // Nothing was stored before, so the language is still unset.
    EXPECT_EQ(settings->uiLanguage(), std::nullopt) << "dismissing changes nothing";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(sideMenu(), nullptr) << "the next Esc closes the menu";
}

TEST_F(DrawerTest, ReturnPressesEveryEntryAndTheThemeChoices)
{
    startShell(false);
    activate("Ann");
    openDrawer();
    EXPECT_EQ(buttonsDeafToReturn(drawer), "");
    // Each theme segment is focused and pressed with Return, and the stored mode must follow.
    for (const auto &[key, mode] : {std::pair{"drawer-theme-dark", ThemeMode::dark},
                                    std::pair{"drawer-theme-light", ThemeMode::light}}) {
        SCOPED_TRACE(key);
        find<QWidget>(key)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(find<QWidget>(key), Qt::Key_Return);
        drainEvents();
        EXPECT_EQ(settings->themeMode(), mode);
    }
    EXPECT_NE(sideMenu(), nullptr);
}
