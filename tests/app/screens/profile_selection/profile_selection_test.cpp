// The profile chooser: avatars, cards and their menus, the create form, renaming and deleting,
// and the note on accounts, on the fake cloud or offline.

#include "app/widgets/account_link_dialog.h"
#include "app/widgets/account_link_guide.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/profile_avatar.h"
#include "tests/app/screens/profile_selection/profile_selection_fixture.h"

#include <QLabel>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// One colour case: the stored text, or none, and the colour the avatar should show in upper-case
// hex.
struct ColorCase {
    const char *name;
    std::optional<QString> text;
    QString shown;
};

class AvatarColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(AvatarColorTest, ReadsOnlyHashAndSixDigits)
{
    const QColor shown = avatarDisplayColor(GetParam().text);
    // QColor::name gives lower-case digits, so the result is upper-cased to match the table.
    EXPECT_EQ(shown.name(QColor::HexRgb).toUpper(), GetParam().shown);
    // Every result is fully opaque, the fallback included.
    EXPECT_EQ(shown.alpha(), 255);
}

// Only '#' with six hex digits, in either case, is read; empty, missing, three-digit, named and
// eight-digit forms all fall back to #4CAF50, even those QColor itself could parse.
INSTANTIATE_TEST_SUITE_P(
    Colors, AvatarColorTest,
    ::testing::Values(ColorCase{"palette", QString("#2196F3"), "#2196F3"},
                      ColorCase{"lowerCase", QString("#e91e63"), "#E91E63"},
                      ColorCase{"empty", QString(""), "#4CAF50"},
                      ColorCase{"none", std::nullopt, "#4CAF50"},
                      ColorCase{"short", QString("#FFF"), "#4CAF50"},
                      ColorCase{"name", QString("blue"), "#4CAF50"},
                      ColorCase{"withAlpha", QString("#802196F3"), "#4CAF50"}),
    [](const ::testing::TestParamInfo<ColorCase> &info) { return std::string(info.param.name); });

TEST(AvatarInitial, IsTheFirstCharacterAsTypedUpperCased)
{
    // An empty name gives '?'; otherwise the initial is the first character as typed, upper-cased.
    EXPECT_EQ(avatarInitial(""), "?");
    EXPECT_EQ(avatarInitial("mary"), "M");
    // Leading spaces are not skipped, so the initial is a blank.
    EXPECT_EQ(avatarInitial("  mary"), " ");
    EXPECT_EQ(avatarInitial("émile"), "É");
    // A character outside the Basic Multilingual Plane takes two UTF-16 units and comes back
    // whole.
    EXPECT_EQ(avatarInitial("\U0001F600 smile"), "\U0001F600");
}

// One menu case: whether the profile is linked, whether the cloud is configured, and the entry
// keys expected.
struct MenuCase {
    const char *name;
    bool linked;
    bool configured;
    QStringList entries;
};

class MenuEntriesTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuEntriesTest, OffersConnectOnlyToUnlinkedProfilesWithTheCloud)
{
    UserProfile profile = UserProfile::create("Ann");
    if (GetParam().linked)
        profile = profile.copyWith({.linkedAccountId = QString("uid-1")});
    // The link entry appears only for an unlinked profile with the cloud configured; every case
    // keeps edit and delete.
    EXPECT_EQ(ProfileSelectionSession::menuEntries(profile, GetParam().configured), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuEntriesTest,
    ::testing::Values(MenuCase{"unlinkedConfigured", false, true, {"edit", "link", "delete"}},
                      MenuCase{"unlinkedOffline", false, false, {"edit", "delete"}},
                      MenuCase{"linkedConfigured", true, true, {"edit", "delete"}},
                      MenuCase{"linkedOffline", true, false, {"edit", "delete"}}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.name); });

TEST_F(ChooserTest, CardsShowTheProfilesAndTheirLinks)
{
    startServices(true);
    // A lower-case name, so the avatar's upper-casing shows in its initial 'A'.
    const UserProfile ann = addProfile("ann", QString("#2196F3"));
    const UserProfile linked = addProfile("Ben");
    runTask(profiles->updateProfile(linked.copyWith({.linkedAccountId = QString("uid-9")})));
    // An empty name, linked with an email; its avatar falls back to '?'.
    const UserProfile mailed = addProfile("");
    runTask(profiles->updateProfile(
        mailed.copyWith({.linkedAccountId = QString("uid-8"), .linkedAccountEmail = QString("cy@example.org")})));
    showChooser();

    // Three link lines: not linked, linked without an email, and linked with one, which shows the
    // address itself.
    EXPECT_EQ(card(ann)->linkLine(), "Not connected to an account");
    EXPECT_EQ(card(linked)->linkLine(), "Connected to an account");
    EXPECT_EQ(card(mailed)->linkLine(), "cy@example.org");
    EXPECT_EQ(card(ann)->findChild<ProfileAvatar *>()->initial(), "A");
    EXPECT_EQ(card(ann)->findChild<ProfileAvatar *>()->color(), QColor("#2196F3"));
    EXPECT_EQ(card(mailed)->findChild<ProfileAvatar *>()->initial(), "?");
    // The stored order.
    const QList<ProfileCard *> cards = screen->findChildren<ProfileCard *>();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_LT(cards[0]->y(), cards[1]->y());
    EXPECT_LT(cards[1]->y(), cards[2]->y());
    EXPECT_EQ(cards[0]->profile().id, ann.id);
}

TEST_F(ChooserTest, TappingACardSelectsItAndHandsOver)
{
    startServices(false);
    addProfile("Ann");
    const UserProfile ben = addProfile("Ben");
    showChooser();
    // A click makes Ben active and calls onSelected, which selections counts.
    click(card(ben));
    ASSERT_TRUE(waitUntil([this] { return selections == 1; }));
    EXPECT_EQ(profiles->activeProfile()->id, ben.id);

    // The keyboard does the same.
    card(ben)->setFocus();
    // Return on a focused card selects it again, raising the count to two.
    QTest::keyClick(card(ben), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return selections == 2; }));
}

TEST_F(ChooserTest, CreatesATrimmedNameWithTheChosenColour)
{
    startServices(false);
    showChooser();
    // Fetched before the form opens, since the submit button already exists.
    auto *create = button("profile-create-submit");
    click(button("profile-create"));
    EXPECT_TRUE(nameField()->isVisible());
    EXPECT_TRUE(nameField()->hasFocus());
    // Submitting stays disabled until the name has a non-blank character.
    EXPECT_FALSE(create->isEnabled());

    QTest::keyClicks(nameField(), "  ");
    EXPECT_FALSE(create->isEnabled());
    // The field now reads two spaces and then mary, which enables submitting.
    QTest::keyClicks(nameField(), "mary");
    EXPECT_TRUE(create->isEnabled());
    // The preview shows the first character as typed: a blank.
    EXPECT_EQ(find<ProfileAvatar>("profile-avatar-preview")->initial(), " ");
    // Picking a swatch recolours the preview at once.
    click(find<QWidget>("profile-swatch-#9C27B0"));
    EXPECT_EQ(find<ProfileAvatar>("profile-avatar-preview")->color(), QColor("#9C27B0"));

    // A double click makes one profile.
    click(create);
    // The second click comes while the first creation is under way and must not make a second
    // profile.
    click(create);
    ASSERT_TRUE(waitUntil([this] { return selections > 0; }));
    // Extra draining gives any second creation time to run before the count is checked.
    drainEvents(10);
    EXPECT_EQ(selections, 1);
    ASSERT_EQ(profiles->profiles().size(), 1);
    const UserProfile made = profiles->profiles().front();
    // The stored name loses its leading spaces, so the card's initial becomes 'M'.
    EXPECT_EQ(made.name, "mary");
    EXPECT_EQ(made.avatarColor, "#9C27B0");
    EXPECT_EQ(profiles->activeProfile()->id, made.id);
    EXPECT_EQ(card(made)->findChild<ProfileAvatar *>()->initial(), "M");
}

TEST_F(ChooserTest, BackClearsTheNameAndKeepsTheColour)
{
    startServices(false);
    showChooser();
    click(button("profile-create"));
    QTest::keyClicks(nameField(), "Zoe");
    click(find<QWidget>("profile-swatch-#FF9800"));
    // Back hides the form and shows the create button again.
    click(find<QToolButton>("profile-create-back"));
    EXPECT_FALSE(nameField()->isVisible());
    EXPECT_TRUE(button("profile-create")->isVisible());

    click(button("profile-create"));
    // The typed name is gone, but the swatch picked before going back stays chosen.
    EXPECT_EQ(nameField()->text(), "");
    EXPECT_EQ(screen->session()->chosenColor(), "#FF9800");
    // With the field empty, the preview falls back to '?'.
    EXPECT_EQ(find<ProfileAvatar>("profile-avatar-preview")->initial(), "?");
    // Esc goes back as well.
    QTest::keyClick(nameField(), Qt::Key_Escape);
    EXPECT_FALSE(screen->session()->showsCreateForm());

    // A new chooser starts again with the first colour.
    delete screen;
    showChooser();
    // The chosen colour lives in the screen's session, so a new screen starts at #4CAF50 again.
    EXPECT_EQ(screen->session()->chosenColor(), "#4CAF50");
}

TEST_F(ChooserTest, CardMenuOffersItsEntriesAsAPopup)
{
    startServices(true);
    const UserProfile ann = addProfile("Ann");
    const UserProfile ben = addProfile("Ben");
    runTask(profiles->updateProfile(ben.copyWith({.linkedAccountId = QString("uid-9")})));
    showChooser();

    QMenu *menu = openMenu(ann);
    ASSERT_NE(menu, nullptr);
    // An unlinked profile with the cloud configured gets all three entries, in this order.
    EXPECT_EQ(entryKeys(menu), (QStringList{"profile-menu-edit", "profile-menu-link", "profile-menu-delete"}));
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        texts << action->text();
        // Each entry is 48 pixels high; actionGeometry takes a non-const pointer, hence the cast.
        EXPECT_EQ(menu->actionGeometry(const_cast<QAction *>(action)).height(), 48) << action->text().toStdString();
    }
    EXPECT_EQ(texts, (QStringList{"Rename", "Connect an account", "Delete"}));
    menu->close();

    menu = openMenu(ben);
    ASSERT_NE(menu, nullptr);
    // Ben is linked, so his menu has no link entry.
    EXPECT_EQ(entryKeys(menu), (QStringList{"profile-menu-edit", "profile-menu-delete"}));
    menu->close();
}

TEST_F(ChooserTest, OfflineNoMenuOffersToConnect)
{
    startServices(false);
    const UserProfile ann = addProfile("Ann");
    showChooser();
    QMenu *menu = openMenu(ann);
    ASSERT_NE(menu, nullptr);
    // Without the cloud, even an unlinked profile gets no link entry.
    EXPECT_EQ(entryKeys(menu), (QStringList{"profile-menu-edit", "profile-menu-delete"}));
    menu->close();
}

TEST_F(ChooserTest, RenameKeepsTheDialogOpenForABlankName)
{
    startServices(false);
    const UserProfile ann = addProfile("Ann");
    showChooser();
    QMenu *menu = openMenu(ann);
    // actions()[0] is the edit entry, which opens the rename dialog filled in and focused.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    auto *field = find<QLineEdit>("profile-rename-field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Ann");
    EXPECT_TRUE(field->hasFocus());

    // A name of spaces only is refused: the dialog stays open and the stored name is unchanged.
    field->setText("   ");
    click(button("profile-rename-save"));
    // Extra draining lets any late close or save show up before the checks.
    drainEvents(10);
    EXPECT_FALSE(OverlayHost::of(window)->modals().isEmpty());
    EXPECT_EQ(profiles->profiles().front().name, "Ann");

    // Spaces around the name are trimmed on saving, and Return submits like the save button.
    field->setText("  Anna ");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return OverlayHost::of(window)->modals().isEmpty(); }));
    EXPECT_EQ(profiles->profiles().front().name, "Anna");
    EXPECT_EQ(card(ann)->findChild<ProfileAvatar *>()->initial(), "A");
    EXPECT_EQ(card(ann)->profile().name, "Anna");
}

TEST_F(ChooserTest, DeletingTheLastProfileShowsTheEmptyState)
{
    startServices(true);
    const UserProfile ann = addProfile("Ann");
    runTask(profiles->updateProfile(ann.copyWith({.linkedAccountId = QString("uid-1")})));
    showChooser();
    EXPECT_FALSE(find<QWidget>("profile-empty")->isVisible());
    // The store calls made so far; deleting a linked profile must add none.
    const qsizetype storeCalls = store->calls().size();

    QMenu *menu = openMenu(ann);
    // The last entry is delete, which asks for confirmation first.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().last()).center());
    auto *body = find<QLabel>("alert-dialog-body");
    ASSERT_NE(body, nullptr);
    // The body names the profile being deleted.
    EXPECT_EQ(body->text(), AppCopy().deleteProfile("Ann"));
    click(button("profile-delete-confirm"));
    ASSERT_TRUE(waitUntil([this] { return OverlayHost::of(window)->modals().isEmpty(); }));

    EXPECT_TRUE(profiles->profiles().isEmpty());
    EXPECT_TRUE(find<QWidget>("profile-empty")->isVisible());
    EXPECT_EQ(find<QLabel>("profile-empty-title")->text(), "No profiles yet");
    EXPECT_TRUE(button("profile-create")->isVisible());
    // The account guide shows in the empty state too, since the cloud is configured.
    EXPECT_NE(find<AccountLinkGuide>("accountLinkGuide"), nullptr);
    // Nothing in the cloud was touched.
    EXPECT_EQ(store->calls().size(), storeCalls);
}

TEST_F(ChooserTest, TheNoteUnderTheListSaysWhetherAccountsCanBeConnected)
{
    startServices(false);
    showChooser();
    // Offline, a note stands where the account guide would be.
    auto *offline = find<QLabel>("profile-account-unavailable");
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->text(), "You can connect an account later. Notes on this computer stay here.");
    EXPECT_EQ(find<AccountLinkGuide>("accountLinkGuide"), nullptr);
    // The screen holds pointers to the services, so it is deleted before they are reset.
    delete screen;

    // Configured: the guide, without buttons.
    sync.reset();
    // The old services are dropped before startServices(true) builds configured ones.
    auth.reset();
    startServices(true);
    showChooser();
    auto *guide = find<AccountLinkGuide>("accountLinkGuide");
    ASSERT_NE(guide, nullptr);
    // This guide carries no connect or later buttons; linking goes through the card menus.
    EXPECT_EQ(guide->findChild<QPushButton *>("accountLinkConnect"), nullptr);
    EXPECT_EQ(guide->findChild<QPushButton *>("accountLinkLater"), nullptr);
    EXPECT_EQ(find<QLabel>("profile-account-unavailable"), nullptr);
}

TEST_F(ChooserTest, TheLinkDialogOutlivesTheChooserItReplaces)
{
    startServices(true);
    const UserProfile ann = addProfile("Ann");
    showChooser();
    // As the root does: once a profile is active the home screen takes the chooser's place.
    QObject::connect(profiles.get(), &ProfileService::changed, window, [this] {
        // Mirrors the root: once a profile is active, the chooser is scheduled for deletion.
        if (profiles->activeProfile() && screen)
            screen->deleteLater();
    });
    QMenu *menu = openMenu(ann);
    // actions()[1] is the link entry, present because Ann is unlinked and the cloud is configured.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
    drainEvents();
    auto *dialog = find<LinkAccountDialog>("account-link-dialog");
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit *>("linkEmail")->setText("ann@example.org");
    dialog->findChild<QLineEdit *>("linkPassword")->setText("secret1");
    // Connecting links and activates Ann, and the handler above then deletes the screen.
    click(dialog->findChild<QPushButton *>("linkConnect"));
    ASSERT_TRUE(waitUntil([this] { return OverlayHost::of(window)->modals().isEmpty(); }));
    // The QPointer reads null: the screen was deleted, yet the dialog still completed the link.
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(profiles->activeProfile()->linkedAccountEmail, "ann@example.org");
    // A snack bar confirms the link after the chooser is gone.
    ASSERT_NE(OverlayHost::of(window)->currentSnackBar(), nullptr);
}

TEST_F(ChooserTest, StandsOnTheThemeSurfaceInBothThemes)
{
    startServices(false);
    addProfile("Ann");
    showChooser();
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        ThemeApplier::apply(window, theme);
        drainEvents();
        const QImage shot = screen->grab().toImage();
        // The pixel at (2, 2) must be the theme's surface colour.
        EXPECT_EQ(QColor(shot.pixel(2, 2)), argbColor(theme.colors.surface));
        // The app name uses onSurfaceVariant in each theme.
        EXPECT_EQ(find<QLabel>("profile-selection-app-name")->palette().color(QPalette::WindowText),
                  argbColor(theme.colors.onSurfaceVariant));
    }
}

} // namespace
