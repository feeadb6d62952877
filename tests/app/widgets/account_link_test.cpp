// The account link guide, and the link dialog on the fake cloud: form errors, the message for
// each error code, busy state, sign-in and link outcomes, and the password-reset mail.

#include "app/core/async.h"
#include "app/l10n/auth_copy.h"
#include "app/widgets/account_link_texts.h"
#include "app/widgets/account_link_dialog.h"
#include "app/widgets/account_link_guide.h"
#include "app/widgets/link_account_form.h"
#include "app/widgets/kit/overlay_host.h"
#include "tests/app/widgets/account_fixture.h"
#include "tests/support/screenshots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

using namespace ostrel;
using namespace ostrel::test;
using namespace std::chrono_literals;

namespace {

// The language, whether connecting is possible and which callbacks are given, with the buttons
// each case should show.
struct GuideCase {
    const char *name;
    UiLanguage language;
    bool canConnect;
    bool withConnect;
    bool withLater;
    bool showsConnect;
    bool showsLater;
};

class GuideTest : public KitTest, public ::testing::WithParamInterface<GuideCase> {};

// The name, screenshot and expected language labels are all part of each case.
TEST_P(GuideTest, ShowsItsButtonsAndTheNorvanWording)
{
    const GuideCase &c = GetParam();
    AppCopyScope::provide(window, AppCopy(c.language));
    int connects = 0;
    int laters = 0;
    AccountLinkGuide::Options options;
    options.canConnect = c.canConnect;
    if (c.withConnect)
        options.onConnect = [&connects] { ++connects; };
    if (c.withLater)
        options.onLater = [&laters] { ++laters; };
    auto *guide = new AccountLinkGuide(options, window);
    guide->setFixedWidth(520);
    guide->show();
    drainEvents();

    EXPECT_EQ(guide->objectName(), "accountLinkGuide");
    auto *connect = guide->findChild<QPushButton *>("accountLinkConnect");
    auto *later = guide->findChild<QPushButton *>("accountLinkLater");
    // A button counts as shown only if it exists and is visible; a hidden one is clicked below but
    // must call nothing.
    EXPECT_EQ(connect && connect->isVisible(), c.showsConnect);
    EXPECT_EQ(later && later->isVisible(), c.showsLater);
    if (connect) {
        EXPECT_EQ(connect->text(), AppCopy(c.language).connectAccount());
        QTest::mouseClick(connect, Qt::LeftButton);
    }
    if (later) {
        EXPECT_EQ(later->text(), c.language == UiLanguage::ko ? "나중에" : c.language == UiLanguage::nw ? "Одоо биш" : "Not now");
        QTest::mouseClick(later, Qt::LeftButton);
    }
    EXPECT_EQ(connects, c.showsConnect ? 1 : 0);
    EXPECT_EQ(laters, c.showsLater ? 1 : 0);

    const AppCopy copy(c.language);
    EXPECT_EQ(guide->findChild<QLabel *>("account-link-guide-body")->text(), copy.welcomeBody());
    EXPECT_EQ(guide->findChild<QLabel *>("account-link-guide-offline")->text(), copy.welcomeOffline());
    // Under English and Korean the Norvan title and body follow; under Norvan they are not repeated.
    auto *norvanBody = guide->findChild<QLabel *>("account-link-guide-norvan-body");
    // The second-language block shows only when the UI language is not nw itself.
    EXPECT_EQ(norvanBody->isVisible(), c.language != UiLanguage::nw);
    if (c.language != UiLanguage::nw) {
        EXPECT_EQ(norvanBody->text(), AppCopy(UiLanguage::nw).welcomeBody());
        EXPECT_EQ(guide->findChild<QLabel *>("account-link-guide-norvan-title")->text(),
                  "Тэмдэглэлээ найдвартай хадгалаарай");
    }
    EXPECT_EQ(guide->findChild<QLabel *>("account-link-guide-title")->text(),
              c.language == UiLanguage::en ? "Keep your notes safe" : AccountLinkTexts::title(c.language));
    // The screenshot file is named after the case.
    saveScreenshot(guide, QStringLiteral("guide_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuideTest,
    ::testing::Values(
        GuideCase{"en_prompt", UiLanguage::en, true, true, true, true, true},
        GuideCase{"nw_prompt", UiLanguage::nw, true, true, true, true, true},
        GuideCase{"ko_my_page", UiLanguage::ko, true, true, false, true, false},
        GuideCase{"en_offline", UiLanguage::en, false, true, false, false, false},
        GuideCase{"en_no_action", UiLanguage::en, true, false, false, false, false}),
    [](const ::testing::TestParamInfo<GuideCase> &info) { return std::string(info.param.name); });

// A code, or none, and the English sentence expected for it.
struct MessageCase {
    const char *name;
    std::optional<QString> code;
    QString english;
};

class MessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, GivesTheSentenceForTheCode)
{
    // Turns an error code into the sentence the form shows.
    EXPECT_EQ(LinkAccountForm::message(AppCopy(UiLanguage::en), GetParam().code), GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MessageTest,
    ::testing::Values(
        MessageCase{"none", std::nullopt, "Could not connect the account."},
        MessageCase{"googleSetup", QString("google-setup"), AppCopy().googleSetup()},
        MessageCase{"applePhone", QString("apple-phone"), "Apple can be connected on iPhone and Mac."},
        MessageCase{"appleToken", QString("apple-token"), "Apple did not return a sign-in token."},
        MessageCase{"appleFailed", QString("apple-failed"),
                    "Apple could not be connected. Turn on Sign in with Apple for this App ID in the Apple "
                    "Developer account."},
        MessageCase{"appleSetup", QString("apple-setup"),
                    "Apple sign-in is not ready on this device yet. Please use Google or email."},
        MessageCase{"needEmailPassword", QString("need-email-password"),
                    "Enter an email and a password of at least 6 characters."},
        MessageCase{"mismatch", QString("password-mismatch"), "Those passwords do not match."},
        MessageCase{"aSentence", QString("Firebase is not configured."), "Firebase is not configured."},
        MessageCase{"knownCode", QString("wrong-password"), AppCopy().authError("wrong-password")},
        MessageCase{"unknownCode", QString("quota-exceeded"), "Sign-in failed. (quota-exceeded)"}),
    [](const ::testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

// The dialog opened for a profile over the test window, on the fake cloud.
class LinkDialogTest : public AccountTest {
protected:
    // The dialog is opened without waiting for its task, then found by object name once events are
    // drained.
    void open(const UserProfile &profile)
    {
        fireAndForget(showAccountLinkDialog(auth.get(), window, profile, profiles.get(), sync.get()), "test: ");
        drainEvents();
        dialog = find<LinkAccountDialog>("account-link-dialog");
        // The ASSERT only leaves this helper; callers rely on the dialog pointer being non-null
        // afterwards.
        ASSERT_NE(dialog, nullptr);
    }

    void fill(const QString &email, const QString &password, const QString &confirmation = {})
    {
        field("linkEmail")->setText(email);
        field("linkPassword")->setText(password);
        field("linkConfirmPassword")->setText(confirmation);
    }

    QLineEdit *field(const char *key) const { return dialog->findChild<QLineEdit *>(key); }
    QPushButton *button(const char *key) const { return dialog->findChild<QPushButton *>(key); }
    QLabel *label(const char *key) const { return dialog->findChild<QLabel *>(key); }
    QString error() const { return shownText("linkError"); }
    QString info() const { return shownText("linkInfo"); }
    QString shownText(const char *key) const
    {
        // The dialog is a QPointer and is null once the dialog is gone, so the empty text is
        // returned instead of reading a deleted label.
        return dialog && label(key)->isVisible() ? label(key)->text() : QString();
    }
    // The dialog is open while the overlay host holds any modal.
    bool dialogOpen() const { return !OverlayHost::of(window)->modals().isEmpty(); }
    void click(const char *key) const { QTest::mouseClick(button(key), Qt::LeftButton); }
    // Lets a sign-in that the fake holds for `delay` answer, once it has been asked.
    void answerSignIn(std::chrono::milliseconds delay)
    {
        // The fake holds its answer on the manual clock; advancing it before the request is made
        // would release nothing.
        ASSERT_TRUE(waitUntil([this] { return authClient->calls().last().startsWith("signInEmail"); }));
        clock.advance(delay);
    }
    // Waits until the dialog has closed or its form is no longer busy, whichever comes first.
    void settle() const { EXPECT_TRUE(waitUntil([this] { return !dialogOpen() || !dialog->form()->isBusy(); })); }

    QPointer<LinkAccountDialog> dialog;
};

struct FormCase {
    const char *name;
    const char *button;
    QString email;
    QString password;
    QString confirmation;
    // An empty error means the form passed its own checks and the account service should have been
    // called.
    QString error; // empty: the account service was asked
};

class LinkFormTest : public LinkDialogTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(LinkFormTest, ChecksTheFormBeforeAskingTheAccountService)
{
    const FormCase &c = GetParam();
    startServices(true);
    open(addProfile("Ann"));
    // Calls made by setting up the services are counted first, so only calls caused by this click
    // are seen.
    const qsizetype callsBefore = authClient->calls().size();
    fill(c.email, c.password, c.confirmation);
    click(c.button);
    settle();
    EXPECT_EQ(error(), c.error);
    EXPECT_EQ(authClient->calls().size() > callsBefore, c.error.isEmpty()) << authClient->calls().join(", ").toStdString();
}

const QString kNeed = "Enter an email and a password of at least 6 characters.";

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkFormTest,
    ::testing::Values(
        FormCase{"blankEmail", "linkConnect", "   ", "secret1", "", kNeed},
        FormCase{"shortPassword", "linkConnect", "ann@example.org", "12345", "", kNeed},
        FormCase{"mismatchWhenCreating", "linkNewAccount", "new@example.org", "secret1", "secret2",
                 "Those passwords do not match."},
        FormCase{"mismatchIgnoredWhenSigningIn", "linkConnect", "ann@example.org", "secret1", "other", ""},
        FormCase{"spacesCount", "linkNewAccount", "new@example.org", "  abc ", "  abc ", ""}),
    [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

TEST_F(LinkDialogTest, APasswordIsSentExactlyAsTyped)
{
    startServices(true);
    // The account's password has leading and trailing spaces.
    authClient->addAccount("sam@example.org", " pass1 ");
    open(addProfile("Sam"));
    fill("  sam@example.org ", " pass1 ");
    click("linkConnect");
    settle();
    EXPECT_FALSE(dialogOpen());
    ASSERT_TRUE(auth->user().has_value());
    // The email is trimmed before it is sent, while the password goes through with its spaces, or
    // the sign-in would fail.
    EXPECT_EQ(auth->user()->email, "sam@example.org");
}

TEST_F(LinkDialogTest, WhileBusyEveryActionIsDisabledAndTheFieldsStayEditable)
{
    startServices(true);
    open(addProfile("Ann"));
    // A two-second delay on the fake keeps the form busy long enough to inspect it.
    authClient->setDelay(2s);
    fill("ann@example.org", "secret1");
    click("linkConnect");
    EXPECT_TRUE(dialog->form()->isBusy());
    for (const char *key : {"linkClose", "linkNewAccount", "linkConnect", "forgotPassword"})
        EXPECT_FALSE(button(key)->isEnabled()) << key;
    EXPECT_EQ(button("linkConnect")->text(), "Connecting...");
    for (const char *key : {"linkEmail", "linkPassword", "linkConfirmPassword"})
        EXPECT_TRUE(field(key)->isEnabled() && !field(key)->isReadOnly()) << key;
    saveScreenshot(window, "link_dialog_busy");

    // Advancing the clock by the same two seconds releases the held answer.
    answerSignIn(2s);
    settle();
    EXPECT_FALSE(dialogOpen());
}

TEST_F(LinkDialogTest, ASuccessfulLinkClosesTheDialogAndSaysSo)
{
    startServices(true);
    const UserProfile other = addProfile("Other");
    // Another profile is made active first, so the check below shows the link switches to the
    // dialog's profile.
    runTask(profiles->selectProfile(other.id));
    const UserProfile ann = addProfile("Ann");
    open(ann);
    fill("ann@example.org", "secret1");
    // Return in the password field submits like the connect button.
    QTest::keyClick(field("linkPassword"), Qt::Key_Return);
    settle();

    EXPECT_FALSE(dialogOpen());
    ASSERT_TRUE(profiles->activeProfile().has_value());
    EXPECT_EQ(profiles->activeProfile()->id, ann.id);
    EXPECT_EQ(profiles->activeProfile()->linkedAccountEmail, "ann@example.org");
    SnackBar *bar = OverlayHost::of(window)->currentSnackBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), "This profile is connected. Your notes and handwriting were brought over.");
    // The snack bar shows for four seconds.
    EXPECT_EQ(bar->duration(), 4000ms);
}

TEST_F(LinkDialogTest, TheProfileIsActiveEvenWhenSignInFails)
{
    startServices(true);
    const UserProfile active = addProfile("Active");
    runTask(profiles->selectProfile(active.id));
    const UserProfile chosen = addProfile("Chosen");
    open(chosen);
    // The fake has no account with this password, and the error shown is the one for invalid
    // credentials.
    fill("ann@example.org", "wrong-password");
    click("linkConnect");
    settle();
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(error(), AppCopy().authError("invalid-credential"));
    // The dialog's profile became active before sign-in and stays active, though not linked.
    EXPECT_EQ(profiles->activeProfile()->id, chosen.id);
    EXPECT_FALSE(profiles->activeProfile()->linkedAccountId.has_value());
    saveScreenshot(window, "link_dialog_error");
    ThemeApplier::apply(window, AppTheme::darkTheme());
    drainEvents();
    saveScreenshot(window, "link_dialog_error_dark");
}

TEST_F(LinkDialogTest, ALinkThatFailsAfterSignInKeepsTheDialogAndTheUser)
{
    startServices(true);
    open(addProfile("Ann"));
    // Sign-in succeeds but the store's reads fail, so the link step after it fails.
    store->setFailure(FakeCloudStore::Op::get, CloudStoreError("unavailable", "The service is unavailable"));
    fill("ann@example.org", "secret1");
    click("linkConnect");
    settle();
    EXPECT_TRUE(dialogOpen());
    EXPECT_FALSE(error().isEmpty());
    EXPECT_FALSE(dialog->form()->isBusy());
    ASSERT_TRUE(auth->user().has_value());
    EXPECT_EQ(auth->user()->email, "ann@example.org");
    // The failure is removed again so the teardown can let sync finish its work.
    store->setFailure(FakeCloudStore::Op::get, nullptr);
}

TEST_F(LinkDialogTest, ClosingWhileBusyLetsTheWorkFinishQuietly)
{
    startServices(true);
    const UserProfile ann = addProfile("Ann");
    open(ann);
    authClient->setDelay(2s);
    fill("ann@example.org", "secret1");
    click("linkConnect");
    // Escape on the top modal closes the dialog while the sign-in is still held by the fake.
    QTest::keyClick(OverlayHost::of(window)->topModal(), Qt::Key_Escape);
    EXPECT_FALSE(dialogOpen());
    answerSignIn(2s);
    // The work goes on after the dialog is gone and links the profile, and no snack bar is shown
    // for it.
    EXPECT_TRUE(waitUntil([this] { return profiles->activeProfile() && profiles->activeProfile()->linkedAccountId; }));
    EXPECT_EQ(OverlayHost::of(window)->currentSnackBar(), nullptr);
}

TEST_F(LinkDialogTest, ACancelledSignInClearsTheError)
{
    startServices(true);
    open(addProfile("Ann"));
    fill(" ", "");
    click("linkConnect");
    // A blank email puts an error on the form first, so the next step shows that a cancelled
    // result clears it.
    ASSERT_FALSE(error().isEmpty());
    AuthResult cancelled = AuthResult::failure("cancelled");
    cancelled.cancelled = true;
    runTask(dialog->form()->finish(cancelled));
    EXPECT_EQ(error(), QString());
    // A failure that is not cancelled shows the sentence for its code.
    runTask(dialog->form()->finish(AuthResult::failure("too-many-requests")));
    EXPECT_EQ(error(), AppCopy().authError("too-many-requests"));
}

TEST_F(LinkDialogTest, PasswordReset)
{
    startServices(true);
    open(addProfile("Ann"));
    // Without an at sign the email is refused before the service is asked, so no mail is sent.
    fill("ann.example.org", "");
    click("forgotPassword");
    EXPECT_EQ(error(), "Enter your email first.");
    EXPECT_TRUE(authClient->resetMailsSent().isEmpty());

    fill(" ann@example.org ", "");
    click("forgotPassword");
    settle();
    EXPECT_EQ(error(), QString());
    EXPECT_EQ(info(), "We sent a password reset link to ann@example.org.");
    // The info line is coloured with the theme's primary colour, not the error colour.
    EXPECT_EQ(label("linkInfo")->palette().color(QPalette::WindowText), argbColor(AppTheme::lightTheme().colors.primary));
    EXPECT_EQ(authClient->resetMailsSent(), QStringList{"ann@example.org"});

    // failNext makes only the next reset request fail.
    authClient->failNext(FakeAuthClient::Op::sendPasswordReset, AuthError("user-not-found", "EMAIL_NOT_FOUND"));
    click("forgotPassword");
    settle();
    // The earlier info line is cleared when the new request fails.
    EXPECT_EQ(info(), QString());
    EXPECT_EQ(error(), AppCopy().authError("user-not-found"));
}

TEST_F(LinkDialogTest, WithoutTheCloudAPlainDialogSaysWhy)
{
    startServices(false);
    const UserProfile ann = addProfile("Ann");
    fireAndForget(showAccountLinkDialog(auth.get(), window, ann, profiles.get(), sync.get()), "test: ");
    drainEvents();
    EXPECT_EQ(find<LinkAccountDialog>("account-link-dialog"), nullptr);
    auto *title = find<QLabel>("alert-dialog-title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Connect an account");
    // Without the cloud a plain alert replaces the link dialog and its body is the message from
    // the auth service's configuration.
    EXPECT_EQ(find<QLabel>("alert-dialog-body")->text(), *auth->config().message);
    QTest::mouseClick(find<QPushButton>("accountLinkClose"), Qt::LeftButton);
    EXPECT_TRUE(OverlayHost::of(window)->modals().isEmpty());
}

// The form's error as the user sees it: below the fields, scrolled into view, at two sizes, and
// in the language the app switches to.
TEST_F(LinkDialogTest, Screenshots)
{
    startServices(true);
    open(addProfile("Ann"));
    // The error label must lie wholly inside the scroll area's viewport, mapped into viewport
    // coordinates.
    const auto expectErrorInView = [this] {
        auto *scroll = dialog->findChild<QScrollArea *>("link-scroll");
        QLabel *shown = label("linkError");
        ASSERT_TRUE(scroll && shown->isVisible());
        EXPECT_TRUE(scroll->viewport()->rect().contains(
            QRect(shown->mapTo(scroll->viewport(), QPoint(0, 0)), shown->size())));
    };
    fill("ann@example.org", "12345");
    click("linkConnect");
    drainEvents();
    EXPECT_EQ(error(), kNeed);
    expectErrorInView();
    saveScreenshot(window, "link_dialog_form_error");
    // After a resize the dialog must still be open, with the error kept and in view.
    window->resize(1280, 800);
    drainEvents();
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(error(), kNeed);
    expectErrorInView();
    saveScreenshot(window, "link_dialog_1280");
    // Switching the language through the copy scope updates the open dialog's texts in place.
    useLanguage(UiLanguage::ko);
    drainEvents();
    const AppCopy korean(UiLanguage::ko);
    EXPECT_FALSE(error().isEmpty());
    EXPECT_EQ(button("linkNewAccount")->text(), korean.newEmailAccount());
    EXPECT_EQ(label("linkEmail-label")->text(), korean.email());
    expectErrorInView();
    saveScreenshot(window, "link_dialog_ko");
}

} // namespace
