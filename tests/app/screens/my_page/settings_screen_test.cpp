/*
 * Checks My page's settings screen inside the shell frame. The fixture starts services with
 * startShell and builds the page with openPage, after which the tests change settings, profiles
 * and the Bible through tasks and expect the page to rebuild its parts. Covered here: language
 * segments (Korean only for the administrator), the translation list and the facts that follow the
 * loaded index, wheel handling, text size and theme rows, and links pushed on the tab's stack or
 * sent to the launcher. Also covered: the profile card and its link guide, tab order after
 * rebuilds, and account deletion through confirm, decline and failure. FactsTest drives
 * TranslationFacts alone with hand-built indexes, and one plain test maps deletion error codes to
 * text.
 */
#include "app/screens/my_page/translation_facts.h"
#include "app/theme/focus_ring.h"
#include "app/widgets/account_link_guide.h"
#include "app/widgets/app_menu_scope.h"
#include "app/widgets/elided_label.h"
#include "tests/app/screens/my_page/my_page_fixture.h"

#include "tests/support/wheel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Returns a copy linked to a fixed account id "uid-1" with the given email. A nullopt email gives
// a linked profile with no address, which the card shows as a generic connected line.
UserProfile linkedCopy(const UserProfile &profile, std::optional<QString> email)
{
    return profile.copyWith({.linkedAccountId = QString("uid-1"), .linkedAccountEmail = email});
}

} // namespace

TEST_F(MyPageTest, LanguageSegmentsOfferKoreanOnlyToTheAdministrator)
{
    showPage(false);
    struct Case {
        bool admin;
        std::optional<UiLanguage> stored;
        QStringList segments;
        QString selected;
        QString subtitle;
    };
    // State carries across cases: the first case relies on no language being stored yet, and later
    // cases overwrite it. A non-admin with ko stored still sees only en and nw, with en selected
    // and named; only the administrator gets the ko segment and has it selected.
    const Case cases[] = {
        {false, std::nullopt, {"en", "nw"}, "en", "English"},
        {false, UiLanguage::nw, {"en", "nw"}, "nw", "Norvan"},
        {false, UiLanguage::ko, {"en", "nw"}, "en", "English"},
        {true, UiLanguage::ko, {"en", "nw", "ko"}, "ko", QString::fromUtf8("한국어")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("admin %1, stored %2").arg(c.admin).arg(c.stored ? uiLanguageCode(*c.stored) : "none").toStdString());
        if (c.stored)
            runTask(settings->setLanguage(*c.stored, true));
        admin = c.admin;
        // The admin flag and copy are refreshed before setAdmin, so the page rebuilds its segments
        // against the current admin state.
        provideCopy();
        page->setAdmin(c.admin);
        EXPECT_EQ(segmentValues("settings-language"), c.segments);
        EXPECT_EQ(find<SegmentedControl>("settings-language")->selected(), c.selected);
        EXPECT_EQ(row("settings-language-row")->subtitle(), c.subtitle);
    }
    EXPECT_EQ(find<SegmentedControl>("settings-language")->segment("ko")->text(), QString::fromUtf8("한국어"));

    clickKey("settings-language-en");
    EXPECT_EQ(settings->uiLanguage(), UiLanguage::en) << "a segment stores its language at once";
}

TEST_F(MyPageTest, SegmentLabelsAreTheLanguagesOwnNames)
{
    showPage(false, true);
    const auto labels = [this] {
        QStringList texts;
        for (SegmentButton *segment : find<SegmentedControl>("settings-language")->segments())
            texts << segment->text();
        return texts;
    };
    // In the English UI the three labels read English, Norvan and Korean. After switching to nw,
    // only the Korean segment's label changes, while the first two stay as they were.
    EXPECT_EQ(labels(), QStringList({"English", "Norvan", "Korean"}));
    runTask(settings->setLanguage(UiLanguage::nw, true));
    EXPECT_EQ(labels(), QStringList({"English", "Norvan", QString::fromUtf8("Солонгос")}));
}

// The primary slot and the "web" bundle hold one text: the list names it once, from its data,
// and its facts are the same however it was chosen.
TEST_F(MyPageTest, ATextShippedTwiceIsListedOnceWithTheSameFactsHoweverChosen)
{
    // The fixture makes the primary slot carry the same text as the web bundle before the shell
    // starts, so the page sees both from the start.
    shipWebInThePrimarySlot();
    startShell(false);
    runTask(settings->setBibleTranslation("web"));
    openPage();
    QComboBox *list = translations();
    QStringList ids;
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        ids << list->itemData(i).toString();
        names << list->itemText(i);
    }
    // web does not get its own entry: the hlv entry carries the text's name from its data, and it
    // is current although "web" was stored.
    EXPECT_EQ(ids, QStringList({"hlv", "kjv"}));
    EXPECT_EQ(names, QStringList({"World English Bible", "King James Version"}));
    EXPECT_EQ(list->currentText(), "World English Bible");
    // The facts titles are recorded so they can be compared after the list round trip.
    const QString verses = row("about-verses")->title();
    const QString footnotes = row("about-footnotes")->title();

    // Away and back through the list: the primary slot's text, stored as such.
    list->setFocus();
    // End selects the last entry (kjv) and Home the first (hlv). Each wait needs both the
    // translation switch and a loaded index.
    QTest::keyClick(list, Qt::Key_End);
    ASSERT_TRUE(waitUntil([this] { return bible.translation() == "kjv" && bible.index(); }));
    QTest::keyClick(list, Qt::Key_Home);
    ASSERT_TRUE(waitUntil([this] { return bible.translation() == "hlv" && bible.index(); }));
    drainEvents();
    // Choosing that entry through the list stores the primary slot's id hlv, not web, while the
    // facts rows read the same as before.
    EXPECT_EQ(settings->bibleTranslation(), "hlv");
    EXPECT_EQ(row("about-verses")->title(), verses);
    EXPECT_EQ(row("about-footnotes")->title(), footnotes);
}

TEST_F(MyPageTest, TranslationListHoldsShippedTextAndTheFactsFollowTheLoadedIndex)
{
    showPage(false);
    QComboBox *list = translations();
    QStringList ids;
    for (int i = 0; i < list->count(); ++i)
        ids << list->itemData(i).toString();
    // Three shipped entries in this order; bsb is left out even though a reminder can name it.
    EXPECT_EQ(ids, QStringList({"hlv", "web", "kjv"})) << "the Berean Standard Bible does not ship";
    EXPECT_EQ(list->currentText(), "Ostrel (HLV 2015)");
    EXPECT_EQ(row("about-bible")->title(), "Primary");
    EXPECT_EQ(find<QWidget>("kjv-crown-patent"), nullptr);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    // The stored choice changes first; the about rows only change once the kjv index has loaded,
    // hence the separate wait.
    ASSERT_TRUE(waitUntil([this] { return settings->bibleTranslation() == "kjv"; }));
    // The facts change when the King James index is in place, not when the choice is stored.
    ASSERT_TRUE(waitUntil([this] { return row("about-bible")->title() == "King James Version"; }));
    EXPECT_EQ(bible.translation(), "kjv");
    EXPECT_EQ(row("about-bible")->subtitle(), "KJV");
    // kjv's facts add both crown patent labels, which were absent under hlv.
    EXPECT_NE(find<QLabel>("kjv-crown-patent"), nullptr);
    EXPECT_NE(find<QLabel>("kjv-crown-patent-local"), nullptr);
    EXPECT_EQ(list->currentText(), "King James Version");
}

TEST_F(MyPageTest, TheWheelScrollsPastTheTranslationListUnlessItHasTheFocus)
{
    showPage(false);
    QComboBox *list = translations();
    auto *scroll = find<QScrollArea>("my-page-scroll");
    // The list is scrolled into view so it is under the pointer while the page still has room to
    // scroll.
    scroll->ensureWidgetVisible(list);
    drainEvents();
    const QString chosen = settings->bibleTranslation();
    const QString shown = list->currentText();
    const int top = scroll->verticalScrollBar()->value();
    ASSERT_FALSE(list->hasFocus());

    // Without focus, two wheel steps over the list scroll the page and leave both the shown entry
    // and the stored translation untouched.
    turnWheel(list, 1);
    turnWheel(list, 1);
    drainEvents();
    EXPECT_GT(scroll->verticalScrollBar()->value(), top) << "the page scrolls under the pointer";
    EXPECT_EQ(list->currentText(), shown);
    EXPECT_EQ(settings->bibleTranslation(), chosen);

    // Clicked or reached by Tab, the list is the wheel's.
    list->setFocus(Qt::TabFocusReason);
    const int scrolled = scroll->verticalScrollBar()->value();
    turnWheel(list, 1);
    ASSERT_TRUE(waitUntil([&] { return settings->bibleTranslation() != chosen; }));
    EXPECT_NE(list->currentText(), shown);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
}

TEST_F(MyPageTest, TextSizeRowReadsTheProfilesSize)
{
    showPage(false);
    // The line is "A−  A+", three spaces, then the size as an integer; with no profile it reads
    // 18.
    EXPECT_EQ(row("settings-text-size")->subtitle(), QString::fromUtf8("A\u2212  A+   18")) << "without a profile";
    activate("Ann");
    for (double size : {14.0, 20.0, 28.0}) {
        runTask(profiles->updateFontSize(size));
        EXPECT_EQ(row("settings-text-size")->subtitle(),
                  QString::fromUtf8("A\u2212  A+   ") + QString::number(int(size)));
    }
    EXPECT_NE(row("settings-text-size")->findChild<QToolButton *>("textScaleDown"), nullptr);
    // 19.6 is rounded, not truncated, so it shows 20.
    EXPECT_EQ(SettingsSession::textSizeLine(19.6), QString::fromUtf8("A\u2212  A+   20"));
}

TEST_F(MyPageTest, BrightnessFollowsTheSettings)
{
    showPage(false);
    auto *theme = find<SegmentedControl>("settings-theme");
    EXPECT_EQ(theme->selected(), "system");
    // A segment click writes the theme mode to the settings at once, and a settings change moves
    // the selection back.
    clickKey("settings-theme-dark");
    EXPECT_EQ(settings->themeMode(), ThemeMode::dark);
    runTask(settings->setThemeMode(ThemeMode::light));
    EXPECT_EQ(theme->selected(), "light");
}

TEST_F(MyPageTest, LinksPushPagesOnTheTabsStackAndOpenTheBrowser)
{
    showPage(true, true);
    struct Case {
        const char *row;
        const char *page;
    };
    // Each row pushes its page on the tab's own stack, giving depth 2 with the root stack
    // untouched. The page is popped after each case so the next starts at depth 1.
    for (const Case &c : {Case{"open-verse-settings", "verse-notification-settings"},
                          Case{"open-copyright", "copyright-page"}, Case{"open-versions", "admin-page"}}) {
        SCOPED_TRACE(c.row);
        click(row(c.row));
        ASSERT_EQ(tabStack->depth(), 2);
        EXPECT_EQ(tabStack->top()->objectName(), c.page);
        EXPECT_EQ(rootStack->depth(), 1) << "within the tab: the rail and bar stay";
        tabStack->pop();
        drainEvents();
    }
    EXPECT_EQ(row("open-verse-settings")->subtitle(), "Morning, noon, and evening");

    // Privacy and support go to the URL launcher in click order, with paths ending in /privacy and
    // /support.
    clickKey("open-privacy");
    clickKey("open-support");
    ASSERT_EQ(launcher.opened.size(), 2);
    EXPECT_TRUE(launcher.opened[0].path().endsWith("/privacy"));
    EXPECT_TRUE(launcher.opened[1].path().endsWith("/support"));
}

TEST_F(MyPageTest, VersionsRowOnlyForTheAdministrator)
{
    showPage(false);
    EXPECT_TRUE(row("open-versions")->isHidden());
    // The versions row stays hidden until setAdmin(true), and then shows with the title Versions.
    page->setAdmin(true);
    EXPECT_TRUE(row("open-versions")->isVisible());
    EXPECT_EQ(row("open-versions")->title(), "Versions");
}

TEST_F(MyPageTest, ProfileCardShowsTheLinkAndTheGuide)
{
    // showPage(false) leaves the cloud unconfigured: the guide appears without buttons and the
    // delete button stays hidden.
    showPage(false);
    EXPECT_TRUE(find<QWidget>("my-page-profile")->isHidden()) << "no profile: no card";
    const UserProfile ann = activate("ann", QString("#FF9800"));
    EXPECT_TRUE(find<QWidget>("my-page-profile")->isVisible());
    EXPECT_EQ(label("my-page-profile-name")->text(), "ann");
    EXPECT_EQ(find<ElidedLabel>("my-page-link-line")->text(), "Not connected to an account");
    auto *guide = find<AccountLinkGuide>("accountLinkGuide");
    ASSERT_NE(guide, nullptr) << "an unlinked profile gets the guide";
    EXPECT_EQ(guide->connectButton(), nullptr) << "offline: without buttons";
    EXPECT_EQ(guide->laterButton(), nullptr);
    EXPECT_TRUE(button("delete-account")->isHidden()) << "offline: no deletion";

    runTask(profiles->updateProfile(linkedCopy(ann, QString("ann@example.org"))));
    // Deletions are flushed before checking that linking removed the guide.
    flushDeletes();
    EXPECT_EQ(find<ElidedLabel>("my-page-link-line")->text(), "ann@example.org");
    EXPECT_EQ(find<AccountLinkGuide>("accountLinkGuide"), nullptr) << "a linked profile shows no guide";
    // With no email, the link line falls back to "Connected to an account".
    runTask(profiles->updateProfile(linkedCopy(ann, std::nullopt)));
    EXPECT_EQ(find<ElidedLabel>("my-page-link-line")->text(), "Connected to an account");

    clickKey("switch-profile");
    // switch-profile calls the page's logout callback, which the fixture counts.
    EXPECT_EQ(logouts, 1);
}

TEST_F(MyPageTest, FaintLinesReadOnTheirSurfacesInBothThemes)
{
    showPage(false);
    activate("Ann");
    // The unlinked line stands on the profile card, the offline line on the page.
    const auto textColor = [this](const char *key) {
        return find<QWidget>(key)->palette().color(QPalette::WindowText);
    };
    // In each theme the link line must reach a 4.5 contrast ratio against the card colour, and the
    // offline line against the page background.
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        SCOPED_TRACE(theme.brightness == Brightness::dark ? "dark" : "light");
        ThemeApplier::apply(window, theme);
        EXPECT_GE(contrastRatio(textColor("my-page-link-line"), argbColor(theme.card.color)), 4.5);
        EXPECT_GE(contrastRatio(textColor("offline-line"), argbColor(theme.pageBackground)), 4.5);
    }
}

TEST_F(MyPageTest, ConfiguredCloudGivesTheGuideAConnectButtonAndShowsDeletion)
{
    // With the cloud configured the guide has a connect button but no later button. Deletion is
    // offered even to an anonymous user.
    showPage(true);
    activate("Ann");
    auto *guide = find<AccountLinkGuide>("accountLinkGuide");
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->connectButton(), nullptr);
    EXPECT_EQ(guide->laterButton(), nullptr) << "no Not now on My page";
    EXPECT_TRUE(button("delete-account")->isVisible()) << "an anonymous user counts";
    EXPECT_EQ(button("delete-account")->text(), "Delete account and cloud data");

    // Connect opens a dialog holding linkConnect, which is dismissed so no dialog outlives the
    // test.
    click(guide->connectButton());
    ASSERT_TRUE(waitUntil([this] { return topDialog() != nullptr; }));
    EXPECT_NE(topDialog()->findChild<QWidget *>("linkConnect"), nullptr) << "the account link dialog";
    topDialog()->dismiss();
}

TEST_F(MyPageTest, TabVisitsTheControlsTopToBottomAfterPartsAreRebuilt)
{
    startShell(true);
    // The menu scope is provided before openPage, so the page builds app-menu-button and it
    // becomes the first tab stop.
    AppMenuScope::provide(tabPage, AppMenu{[] {}, true}); // the menu button is made once shown
    openPage();
    // The guide, the administrator's segments and the licence links are made after the page.
    activate("Ann");
    page->setAdmin(true);
    runTask(settings->setBibleTranslation("kjv"));
    runTask(bible.useTranslation("kjv"));
    drainEvents();

    const QList<QWidget *> stops = tabStops(page);
    QStringList keys;
    for (QWidget *stop : stops)
        keys << stop->objectName();
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_EQ(stops.first()->objectName(), "app-menu-button");
    // One control from each rebuilt part must be among the tab stops.
    for (const char *key : {"accountLinkConnect", "switch-profile", "settings-language-ko", "settings-translation",
                            "textScaleUp", "settings-theme-dark", "open-versions", "license-publisher"})
        EXPECT_TRUE(keys.contains(key)) << key << " in " << keys.join(' ').toStdString();
    expectReadingOrder(page, stops);

    // The keys themselves: Tab from the guide's button to the next control, Return on a row.
    button("accountLinkConnect")->setFocus(Qt::TabFocusReason);
    // Tab from the guide's connect button lands on switch-profile, the next control down.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button("switch-profile"));
    row("open-copyright")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row("open-copyright"), Qt::Key_Return);
    ASSERT_EQ(tabStack->depth(), 2);
    EXPECT_EQ(tabStack->top()->objectName(), "copyright-page");
}

TEST_F(MyPageTest, DeclinedDeletionDeletesNothing)
{
    showPage(true);
    const UserProfile ann = activate("Ann");
    // The dialog is declined two ways, by the cancel button and by a click at (3,3) of the dialog
    // widget. Either way no deleteUser call is made, the profile stays and logout is not called.
    for (const char *how : {"cancel", "beside"}) {
        SCOPED_TRACE(how);
        clickKey("delete-account");
        ASSERT_NE(topDialog(), nullptr);
        EXPECT_NE(topDialog()->findChild<QPushButton *>("confirm-delete-account"), nullptr);
        if (QString(how) == "cancel")
            clickKey("cancel-delete-account");
        else
            QTest::mouseClick(topDialog(), Qt::LeftButton, {}, QPoint(3, 3));
        // Twenty rounds of events give any late deletion work a chance to run before the checks.
        drainEvents(20);
        EXPECT_FALSE(authClient->calls().join(',').contains("deleteUser"));
        EXPECT_EQ(profiles->profiles().size(), 1);
        EXPECT_EQ(logouts, 0);
    }
}

TEST_F(MyPageTest, DeletionRemovesTheProfileAndLogsOut)
{
    showPage(true);
    const UserProfile ben = activate("Ben");
    // Ann, activated last, is the one deleted; Ben stays as a local profile and no profile is left
    // active.
    const UserProfile ann = activate("Ann");
    ASSERT_EQ(profiles->activeProfile()->id, ann.id);
    clickKey("delete-account");
    clickKey("confirm-delete-account");
    ASSERT_TRUE(waitUntil([this] { return logouts == 1; }));
    EXPECT_TRUE(authClient->calls().join(',').contains("deleteUser"));
    ASSERT_EQ(profiles->profiles().size(), 1) << "other local profiles stay";
    EXPECT_EQ(profiles->profiles().first().id, ben.id);
    EXPECT_FALSE(profiles->activeProfile().has_value());
    EXPECT_EQ(snackText(), "Account deleted.");
}

TEST_F(MyPageTest, FailedDeletionKeepsTheProfileAndSaysWhy)
{
    showPage(true);
    activate("Ann");
    struct Case {
        const char *code;
        const char *message;
        QString shown;
    };
    // failNext makes only the next deleteUser fail. The requires-recent-login code is replaced by
    // copy text, while another code shows its message as given.
    for (const Case &c : {Case{"requires-recent-login", "", "For security, sign in again and then delete the account."},
                          Case{"network-request-failed", "The network is down", "The network is down"}}) {
        SCOPED_TRACE(c.code);
        authClient->failNext(FakeAuthClient::Op::deleteUser, AuthError(c.code, c.message));
        clickKey("delete-account");
        clickKey("confirm-delete-account");
        ASSERT_TRUE(waitUntil([&] { return snackText() == c.shown; }));
        EXPECT_EQ(profiles->profiles().size(), 1);
        EXPECT_TRUE(profiles->activeProfile().has_value());
        EXPECT_EQ(logouts, 0);
        // The snack bar is hidden so the next case's wait cannot match an old bar.
        OverlayHost::of(window)->hideSnackBar();
    }
}

TEST(MyPageDeleteErrorText, MapsCodesAndKeepsOtherTexts)
{
    const MyPageCopy copy(UiLanguage::en);
    struct Case {
        std::optional<QString> error;
        QString text;
    };
    // Known codes map to copy text, any other string comes back unchanged, and nullopt gives an
    // empty string.
    const Case cases[] = {
        {QString("requires-recent-login"), "For security, sign in again and then delete the account."},
        {QString("apple-revoke-cancelled"),
         "Account not deleted. Confirm with Apple to disconnect your Apple ID and delete the account."},
        {QString("apple-revoke-failed"),
         "Could not disconnect your Apple ID, so the account was not deleted. Please try again."},
        {QString("Not available"), "Not available"},
        {std::nullopt, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingsSession::deleteErrorText(c.error, copy), c.text) << c.error.value_or("none").toStdString();
    // Mapped codes follow the copy's language; here the same code is checked with ko copy.
    EXPECT_EQ(SettingsSession::deleteErrorText(QString("requires-recent-login"), MyPageCopy(UiLanguage::ko)),
              QString::fromUtf8("보안을 위해 다시 로그인한 후 계정을 삭제해 주세요."));
}

namespace {

class FactsTest : public KitTest {
protected:
    // The TranslationFacts widget is made once as a child of the window at 600x700, and each later
    // call only sets the index. Deletions and events are flushed so replaced parts are gone and
    // new ones are shown before checks.
    void show(const std::optional<BibleIndex> &index)
    {
        if (!facts) {
            facts = new TranslationFacts(window);
            facts->resize(600, 700);
            facts->show();
        }
        facts->setIndex(index, AppCopy(UiLanguage::en), MyPageCopy(UiLanguage::en));
        flushDeletes();
        drainEvents(); // the card's new parts show
    }
    // Returns "(none)" for an absent label so a case can expect absence by text.
    QString text(const char *key) const
    {
        auto *label = facts->findChild<QLabel *>(key);
        return label ? label->text() : QStringLiteral("(none)");
    }
    QString buttonText(const char *key) const
    {
        auto *b = facts->findChild<QPushButton *>(key);
        return b ? b->text() : QStringLiteral("(none)");
    }

    static BibleIndex index(QString version, QString name, QString type, QString validTo = {})
    {
        BibleIndex index;
        index.version = version;
        index.name = name;
        index.copyright = "Copyright line";
        index.license = LicenseInfo{type, "The note", "2020-01-01", validTo, "https://example.org/l", "https://example.org/p"};
        index.stats = BibleStats{66, 1189, 31102, 12};
        return index;
    }

    TranslationFacts *facts = nullptr;
};

} // namespace

TEST_F(FactsTest, LicenceCardByTranslation)
{
    struct Case {
        const char *what;
        BibleIndex index;
        QString noteKey;
        bool crownLocal;
        QString valid;
        QString link;
        QString publisher;
    };
    // kjv puts its note under kjv-crown-patent and adds the local crown label. Only the case with
    // an end date shows the Valid range, as start – end. The link button reads "Source text" for
    // public domain and the licence type otherwise, and an unnamed index gets "Publisher".
    const Case cases[] = {
        {"King James", index("KJV", "King James Version", "Public Domain"), "kjv-crown-patent", true, "(none)",
         "Source text", "King James Version"},
        {"public domain without a name", index("WEB", "", "Public Domain"), "license-note", false, "(none)",
         "Source text", "Publisher"},
        {"licensed with a term", index("HLV", "Ostrel", "CC BY-NC-ND 4.0", "2030-12-31"), "license-note", false,
         QString::fromUtf8("Valid: 2020-01-01 \u2013 2030-12-31"), "CC BY-NC-ND 4.0", "Halvren"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        show(c.index);
        EXPECT_EQ(text("license-copyright"), "Copyright line");
        EXPECT_EQ(text("license-type-text"), "License: " + c.index.license.type);
        EXPECT_EQ(facts->findChild<QLabel *>(c.noteKey)->text(), "The note");
        EXPECT_EQ(facts->findChild<QLabel *>("kjv-crown-patent-local") != nullptr, c.crownLocal);
        if (c.crownLocal) {
            EXPECT_EQ(text("kjv-crown-patent-local"), AppCopy(UiLanguage::en).kjvCrownPatent());
        }
        EXPECT_EQ(text("license-valid"), c.valid);
        EXPECT_EQ(buttonText("license-link"), c.link);
        EXPECT_EQ(buttonText("license-publisher"), c.publisher);
        // "66 books" comes from the first stats value given by index().
        EXPECT_EQ(facts->findChild<ListRow *>("about-books")->title(), "66 books");
        EXPECT_EQ(facts->findChild<ListRow *>("about-footnotes")->subtitle(), "Footnotes");
    }
}

TEST_F(FactsTest, WithoutAnIndexOnlyTheWordBible)
{
    // With no index, the about row reads just Bible, the books row and licence card hide, and the
    // licence heading and offline line are still filled in.
    show(std::nullopt);
    auto *about = facts->findChild<ListRow *>("about-bible");
    EXPECT_EQ(about->title(), "Bible");
    EXPECT_EQ(about->subtitle(), "");
    EXPECT_TRUE(facts->findChild<ListRow *>("about-books")->isHidden());
    EXPECT_TRUE(facts->licenseCard()->isHidden());
    EXPECT_EQ(text("license-heading"), "Copyright and license");
    EXPECT_EQ(text("offline-line"),
              "No ads and no payments. The Bible text is not changed. You can read offline without an account.");
}

TEST_F(FactsTest, FailedLinkShowsItsAddress)
{
    RecordingUrlLauncher launcher;
    show(index("KJV", "King James Version", "Public Domain"));
    QTest::mouseClick(facts->findChild<QPushButton *>("license-publisher"), Qt::LeftButton);
    ASSERT_EQ(launcher.opened.size(), 1);
    // A link that opens shows no snack bar.
    EXPECT_EQ(OverlayHost::of(window)->currentSnackBar(), nullptr) << "opened: no message";

    // Once the launcher fails, the snack bar shows the link's own address.
    launcher.succeeds = false;
    QTest::mouseClick(facts->findChild<QPushButton *>("license-link"), Qt::LeftButton);
    SnackBar *bar = OverlayHost::of(window)->currentSnackBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), "https://example.org/l");
    // The snack bar is hidden so no bar outlives the test.
    OverlayHost::of(window)->hideSnackBar();
}
