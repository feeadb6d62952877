/*
 * Drives the connected admin page end to end on fake auth and store clients. Each test builds a
 * CloudApp over a FakeAuthClient and a FakeCloudStore, signs in a verified administrator, and
 * pushes a ConnectedAdminPage onto a PageStack inside a themed, shown window. Widgets are found by
 * object name and driven with QTest clicks and key strokes. Results are read from the session's
 * load and save state and from the document the fake store holds at kPath. Store gates and queued
 * failures hold a get or commit open or make it fail, so a test can act while a read or write is
 * pending.
 */
#include "app/platform/cloud/cloud_app.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/screens/admin/admin_screen.h"
#include "app/screens/admin/admin_session.h"
#include "app/screens/admin/connected_admin_page.h"
#include "app/services/cloud/auth_service.h"
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/switch_row.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

using StoreOp = FakeCloudStore::Op;
// The one document the page reads and writes; document() and stored() read it back from the fake
// store.
const QString kPath = "app_config/versions";
const QString kAdmin = "admin@example.org";

// The address matches kAdmin and is verified. With isAdmin true this user gets the editor;
// clearing emailVerified or opening with isAdmin false leaves the sign-in form.
CloudUser verifiedAdmin()
{
    CloudUser user;
    user.uid = "admin-uid";
    user.email = kAdmin;
    user.emailVerified = true;
    user.providerIds = {"password"};
    return user;
}

class AdminPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadAppFonts(); }

    void SetUp() override
    {
        // The raw pointers are taken before the unique_ptrs are moved into CloudApp, because the
        // moved-from unique_ptrs are null afterwards.
        auto fakeAuth = std::make_unique<FakeAuthClient>();
        auto fakeStore = std::make_unique<FakeCloudStore>();
        auth = fakeAuth.get();
        store = fakeStore.get();
        cloud = std::make_unique<CloudApp>("demo", std::move(fakeAuth), std::move(fakeStore));
        service = std::make_unique<AuthService>(cloud.get());
        // initialize runs to completion and its events drain before the current user is set, so
        // every page opens with the administrator already signed in.
        runTask(service->initialize());
        drainEvents(20);
        auth->setCurrentUser(verifiedAdmin());

        window = new QWidget;
        window->resize(800, 600);
        // A zero-margin vertical layout lets open() add each PageStack as the window's only
        // content.
        new QVBoxLayout(window);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        ThemeApplier::apply(window, AppTheme::lightTheme());
        window->show();
        QApplication::setActiveWindow(window);
        // The window is made active and waited for before any test clicks or types into it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        // Deleting the window also deletes the stack and page inside it; draining lets deferred
        // deletions run, and the application-wide style sheet is cleared for the next test.
        delete window;
        drainEvents(20);
        qApp->setStyleSheet(QString());
    }

    // Each call replaces stack and page, so tests that open twice delete the old stack first. With
    // online false, VersionConfigStore gets a null store, and a save then answers with the
    // not-configured message. The page is pushed but not waited on.
    ConnectedAdminPage *open(bool isAdmin = true, bool online = true)
    {
        stack = new PageStack(new QLabel("my page"));
        window->layout()->addWidget(stack);
        const VersionConfigStore versions(online ? &cloud->store() : nullptr);
        page = new ConnectedAdminPage(isAdmin, *service, versions, kAdmin);
        stack->pushPage(page);
        return page;
    }
    // Opens the page and waits for its read.
    ConnectedAdminPage *openLoaded(bool isAdmin = true, bool online = true)
    {
        open(isAdmin, online);
        // Waits until loadState leaves loading, whether the read ended loaded or failed. EXPECT
        // rather than ASSERT lets the page still be returned.
        EXPECT_TRUE(waitUntil([&] { return page->session()->loadState() != AdminSession::LoadState::loading; }));
        return page;
    }

    // The shown widget with the key (closed dialogs linger until their deletion runs), else any.
    template <class T = QWidget>
    T *find(const QString &key) const
    {
        const QList<T *> found = window->findChildren<T *>(key);
        // When more than one visible widget shares the key, the first in findChildren order wins.
        for (T *widget : found) {
            if (widget->isVisible())
                return widget;
        }
        return found.isEmpty() ? nullptr : found.first();
    }
    QString text(const QString &key) const { return find<QLineEdit>(key)->text(); }
    // isVisibleTo(page) asks whether the widget would show along with the page, so hidden parts of
    // the editor or form count as not shown.
    bool shows(const QString &key) const { return find(key) && find(key)->isVisibleTo(page); }
    void type(const QString &key, const QString &text) const
    {
        QLineEdit *field = find<QLineEdit>(key);
        // Selecting all first makes the typed keys replace the field's text rather than append to
        // it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void click(const QString &key) const { QTest::mouseClick(find<QAbstractButton>(key), Qt::LeftButton); }
    QString message() const { return shows("admin-message") ? find<QLabel>("admin-message")->text() : QString(); }
    // Returns false if the session is still saving when waitUntil gives up.
    bool saved() { return waitUntil([&] { return !page->session()->isSaving(); }); }
    // A missing document reads as an empty map.
    CloudValue::Map document() const { return store->document(kPath).value_or(CloudValue::Map()); }
    CloudValue stored(const QString &platform, const QString &field) const
    {
        // Reads platforms, then the platform, then the field, from the stored document; for
        // example, stored("windows", "force").
        return document().value("platforms").asMap().value(platform).asMap().value(field);
    }

    FakeAuthClient *auth = nullptr;
    FakeCloudStore *store = nullptr;
    std::unique_ptr<CloudApp> cloud;
    std::unique_ptr<AuthService> service;
    QWidget *window = nullptr;
    PageStack *stack = nullptr;
    ConnectedAdminPage *page = nullptr;
    // Constructed with the fixture before SetUp runs, so it holds log lines from the whole test.
    LogCapture log;
};

TEST_F(AdminPage, AMissingDocumentShowsTheEmptyPolicyAndSaves)
{
    // A document exists at another path, but nothing at kPath, so the read finds no policy.
    store->putDocument("app_config/other", {});
    openLoaded();
    EXPECT_TRUE(shows("admin-editor"));
    EXPECT_FALSE(shows("admin-sign-in-form"));
    EXPECT_EQ(find<QLabel>("admin-signed-in")->text(), "Signed in as admin@example.org");
    for (const QString platform : {"android", "ios", "macos", "windows"}) {
        EXPECT_EQ(text("latest-" + platform), "");
        EXPECT_FALSE(find<SwitchRow>("force-" + platform)->isChecked());
    }
    EXPECT_TRUE(find<QPushButton>("admin-save")->isEnabled());
    // The trailing space checks trimming: the stored latest value below has none.
    type("latest-windows", "1.0.4 ");
    click("force-windows");
    click("admin-save");
    ASSERT_TRUE(saved());
    EXPECT_EQ(message(), "Saved.");
    EXPECT_EQ(stored("windows", "latest"), CloudValue("1.0.4")) << "trimmed when written";
    EXPECT_EQ(stored("windows", "force"), CloudValue(true));
    // The untouched android entry is still written with an empty latest value.
    EXPECT_EQ(stored("android", "latest"), CloudValue("")) << "every platform written";
}

TEST_F(AdminPage, KoreanNotesHistoryAndOtherPlatformsSurviveASave)
{
    const Timestamp at = Timestamp::parse("2024-05-01T09:30:00Z");
    // The document carries three note languages, a history entry with a timestamp, and a top-level
    // key the page does not edit.
    store->putDocument(kPath, {{"platforms", CloudValue::Map{{"ios", CloudValue::Map{{"latest", "1.0.9"}, {"force", true}}},
                                                            {"android", CloudValue::Map{{"storeUrl", "https://play.example.org"}}}}},
                               {"notes", CloudValue::Map{{"nw", "Шинэ"}, {"en", "New"}, {"ko", "새 버전"}}},
                               {"history", CloudValue::Array{CloudValue::Map{{"at", at}}}},
                               {"extra", "gone"}});
    openLoaded();
    EXPECT_EQ(text("latest-ios"), "1.0.9");
    EXPECT_TRUE(find<SwitchRow>("force-ios")->isChecked());
    EXPECT_EQ(text("url-android"), "https://play.example.org");
    EXPECT_EQ(find<QPlainTextEdit>("notes-nw")->toPlainText(), "Шинэ");
    EXPECT_EQ(find<QPlainTextEdit>("notes-en")->toPlainText(), "New");
    EXPECT_EQ(text("latest-windows"), "") << "no windows entry";

    find<QPlainTextEdit>("notes-en")->setPlainText("Newer");
    click("admin-save");
    ASSERT_TRUE(saved());
    const CloudValue::Map doc = document();
    EXPECT_EQ(doc.value("notes"), CloudValue(CloudValue::Map{{"nw", "Шинэ"}, {"en", "Newer"}, {"ko", "새 버전"}}));
    EXPECT_EQ(doc.value("history"), CloudValue(CloudValue::Array{CloudValue::Map{{"at", at}}}));
    // The history entry keeps its timestamp kind rather than becoming text.
    EXPECT_EQ(doc.value("history").asArray()[0].asMap().value("at").kind(), CloudValue::Kind::timestamp);
    // Unknown top-level keys are dropped on save, while notes and history are written back.
    EXPECT_FALSE(doc.contains("extra"));
    EXPECT_EQ(stored("ios", "force"), CloudValue(true));
}

TEST_F(AdminPage, TheFetchedDocumentReplacesWhatWasTyped)
{
    // With the get gate closed, the read stays pending, so the fields can be typed into while
    // loading.
    store->closeGate(StoreOp::get);
    store->putDocument(kPath, {{"platforms", CloudValue::Map{{"windows", CloudValue::Map{{"latest", "1.0.5"}}}}}});
    open();
    // The page has issued its read once the store has recorded the get call.
    ASSERT_TRUE(waitUntil([&] { return store->calls().contains("get " + kPath); }));
    EXPECT_FALSE(find<QPushButton>("admin-save")->isEnabled()) << "nothing to save over yet";
    EXPECT_TRUE(shows("admin-load-status"));
    type("latest-windows", "9.9.9");
    type("minimum-macos", "1.0.0");
    // The answer comes after the typing, whatever the machine's speed.
    EXPECT_EQ(page->session()->loadState(), AdminSession::LoadState::loading);
    store->openGate(StoreOp::get);
    ASSERT_TRUE(waitUntil([&] { return page->session()->loadState() == AdminSession::LoadState::loaded; }));
    // The fetched values overwrite what was typed, and minimum-macos, absent from the document, is
    // cleared.
    EXPECT_EQ(text("latest-windows"), "1.0.5");
    EXPECT_EQ(text("minimum-macos"), "");
    EXPECT_FALSE(shows("admin-load-status"));
}

TEST_F(AdminPage, AFailedReadKeepsSaveOffAndCanLoadAgain)
{
    store->putDocument(kPath, {{"platforms", CloudValue::Map{{"windows", CloudValue::Map{{"latest", "1.0.5"}}}}},
                               {"notes", CloudValue::Map{{"ko", "새 버전"}}}});
    // Only the next get fails, so the reload below reads the same document successfully.
    store->failNext(StoreOp::get, CloudStoreError("unavailable", "The service is currently unavailable."));
    openLoaded();
    EXPECT_EQ(page->session()->loadState(), AdminSession::LoadState::failed);
    EXPECT_FALSE(find<QPushButton>("admin-save")->isEnabled());
    EXPECT_TRUE(find<QLabel>("admin-load-status")->text().contains("The service is currently unavailable."));
    EXPECT_TRUE(shows("admin-reload"));
    type("latest-windows", "1.0.6");
    // A Space key press on the disabled save button is a second way to try a save; neither way
    // leads to a commit.
    QTest::keyClick(find<QPushButton>("admin-save"), Qt::Key_Space);
    drainEvents(20);
    EXPECT_TRUE(store->commits().isEmpty()) << "the document is not overwritten";

    click("admin-reload");
    ASSERT_TRUE(waitUntil([&] { return page->session()->loadState() == AdminSession::LoadState::loaded; }));
    EXPECT_EQ(text("latest-windows"), "1.0.5");
    EXPECT_FALSE(shows("admin-reload"));
    click("admin-save");
    ASSERT_TRUE(saved());
    EXPECT_EQ(document().value("notes").asMap().value("ko"), CloudValue("새 버전"));
}

TEST_F(AdminPage, SaveShowsSavingAndItsFailures)
{
    openLoaded();
    // The gate holds the commit open while the queued failure waits, so the saving state can be
    // seen before the error arrives.
    store->closeGate(StoreOp::commit);
    store->failNext(StoreOp::commit, CloudStoreError("permission-denied", "Missing or insufficient permissions."));
    type("latest-windows", "1.0.4");
    click("admin-save");
    // The save is under way once any recorded call starts with commit.
    ASSERT_TRUE(waitUntil([&] { return !store->calls().filter(QRegularExpression("^commit")).isEmpty(); }));
    EXPECT_EQ(find<QPushButton>("admin-save")->text(), "Saving\u2026");
    EXPECT_FALSE(find<QPushButton>("admin-save")->isEnabled());
    store->openGate(StoreOp::commit);
    ASSERT_TRUE(saved());
    EXPECT_EQ(find<QPushButton>("admin-save")->text(), "Save");
    EXPECT_EQ(message(), "Missing or insufficient permissions.");
    EXPECT_EQ(text("latest-windows"), "1.0.4") << "the fields stay as typed";
    EXPECT_TRUE(log.contains("Version config write failed: Missing or insufficient permissions."));
}

TEST_F(AdminPage, OfflineSaveSaysSo)
{
    // With no store, the load ends at once and save stays enabled; the save then reports the
    // message instead of writing.
    openLoaded(true, false);
    EXPECT_TRUE(find<QPushButton>("admin-save")->isEnabled());
    click("admin-save");
    ASSERT_TRUE(saved());
    EXPECT_EQ(message(), "Firebase is not configured.");
}

TEST_F(AdminPage, SigningOutTurnsItIntoTheSignInFormAndKeepsTheFields)
{
    openLoaded();
    type("latest-windows", "1.0.4");
    // Clearing the user turns the page into the sign-in form without discarding the typed fields.
    auth->setCurrentUser(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return shows("admin-sign-in-form"); }));
    EXPECT_FALSE(shows("admin-editor"));
    EXPECT_FALSE(shows("admin-sign-in-user")) << "nobody signed in";
    auth->setCurrentUser(verifiedAdmin());
    ASSERT_TRUE(waitUntil([&] { return shows("admin-editor"); }));
    EXPECT_EQ(text("latest-windows"), "1.0.4");
}

TEST_F(AdminPage, TheFlagAtOpeningAndAVerifiedAddressAreBothNeeded)
{
    // isAdmin false keeps the form, even for the signed-in verified administrator.
    openLoaded(false);
    EXPECT_TRUE(shows("admin-sign-in-form")) << "not the administrator when opened";
    // Deleting the first stack before opening again leaves a single page for find to search.
    delete stack;

    CloudUser unverified = verifiedAdmin();
    unverified.uid = "other";
    // With emailVerified off, the same address still gets the form, which names the signed-in
    // user.
    unverified.emailVerified = false;
    auth->setCurrentUser(unverified);
    openLoaded(true);
    EXPECT_TRUE(shows("admin-sign-in-form"));
    EXPECT_EQ(find<QLabel>("admin-sign-in-user")->text(), "Signed in as admin@example.org");
}

TEST_F(AdminPage, SignInAnswersBecomeTheMessage)
{
    auth->addAccount("editor@example.org", "secret1");
    auth->setCurrentUser(std::nullopt);
    openLoaded();
    ASSERT_TRUE(shows("admin-sign-in-form"));
    EXPECT_EQ(find<QLineEdit>("admin-password")->echoMode(), QLineEdit::Password);
    // The address is typed with spaces around it, yet the signed-in user's email below comes out
    // bare.
    type("admin-email", "  editor@example.org ");
    type("admin-password", "wrong");
    click("admin-sign-in");
    EXPECT_FALSE(find<QPushButton>("admin-sign-in")->isEnabled()) << "while signing in";
    ASSERT_TRUE(waitUntil([&] { return !page->session()->isSigningIn(); }));
    EXPECT_FALSE(message().isEmpty());
    EXPECT_TRUE(find<QPushButton>("admin-sign-in")->isEnabled());

    type("admin-password", "secret1");
    // Return in the password field signs in, the same as clicking the button.
    QTest::keyClick(find<QLineEdit>("admin-password"), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return service->user() && service->user()->email == "editor@example.org"; }));
    ASSERT_TRUE(waitUntil([&] { return !page->session()->isSigningIn(); }));
    EXPECT_EQ(message(), "") << "the message goes on success";
    EXPECT_EQ(find<QLabel>("admin-sign-in-user")->text(), "Signed in as editor@example.org");
    // A successful sign-in by a non-administrator still shows the form.
    EXPECT_TRUE(shows("admin-sign-in-form")) << "not the administrator";
}

TEST_F(AdminPage, Screenshots)
{
    store->putDocument(kPath, {{"platforms", CloudValue::Map{{"windows", CloudValue::Map{{"latest", "1.0.4"}, {"minimum", "1.0.2"},
                                                                                          {"storeUrl", "https://store.example.org/ostrel"}}},
                                                            {"android", CloudValue::Map{{"latest", "1.0.4"}, {"force", true}}}}},
                               {"notes", CloudValue::Map{{"nw", "Хайлт хурдан боллоо."}, {"en", "Faster search.\nA clearer chart."}}}});
    // Two themes at two sizes give four passes. Each pass opens a fresh stack and deletes it at
    // the end, so find sees only one page.
    for (const bool dark : {false, true}) {
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
            window->resize(size);
            openLoaded();
            drainEvents(50);
            const QString suffix = QStringLiteral("%1_%2").arg(dark ? "dark" : "light").arg(size.width());
            SCOPED_TRACE(suffix.toStdString());
            // The stored policy fills the editor, in the theme's colours.
            ASSERT_TRUE(shows("admin-editor"));
            EXPECT_EQ(text("latest-windows"), "1.0.4");
            EXPECT_EQ(text("minimum-windows"), "1.0.2");
            EXPECT_EQ(text("url-windows"), "https://store.example.org/ostrel");
            EXPECT_TRUE(find<SwitchRow>("force-android")->isChecked());
            EXPECT_EQ(find<QPlainTextEdit>("notes-en")->toPlainText(), "Faster search.\nA clearer chart.");
            // A window colour with lightness under 128 is taken as dark, which confirms the theme
            // was applied.
            EXPECT_EQ(window->palette().color(QPalette::Window).lightness() < 128, dark);
            saveScreenshot(window, "admin_editor_" + suffix);
            auto *scroll = find<QScrollArea>("admin-scroll");
            // Scrolling to the maximum must bring the whole save button inside the viewport.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            drainEvents(20);
            // Scrolled to its end, the save button is in view.
            auto *save = find<QPushButton>("admin-save");
            EXPECT_TRUE(save->isEnabled());
            EXPECT_TRUE(scroll->viewport()->rect().contains(
                QRect(save->mapTo(scroll->viewport(), QPoint(0, 0)), save->size())));
            saveScreenshot(window, "admin_editor_end_" + suffix);
            delete stack;
        }
    }
    // Signed out, the same page shows the sign-in form, shot in each theme.
    auth->setCurrentUser(std::nullopt);
    for (const bool dark : {false, true}) {
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        window->resize(800, 600);
        openLoaded();
        type("admin-email", "someone@example.org");
        type("admin-password", "secret");
        drainEvents(50);
        EXPECT_TRUE(shows("admin-sign-in-form"));
        EXPECT_FALSE(shows("admin-editor"));
        EXPECT_EQ(text("admin-email"), "someone@example.org");
        EXPECT_EQ(find<QLineEdit>("admin-password")->text(), "secret");
        EXPECT_NE(find<QLineEdit>("admin-password")->displayText(), "secret") << "hidden";
        saveScreenshot(window, QStringLiteral("admin_sign_in_%1").arg(dark ? "dark" : "light"));
        delete stack;
    }
    auth->setCurrentUser(verifiedAdmin());
    // A failed read in the light theme shows the reload button and the error, with save off.
    store->failNext(StoreOp::get, CloudStoreError("unavailable", "The service is currently unavailable."));
    ThemeApplier::apply(window, AppTheme::lightTheme());
    openLoaded();
    drainEvents(50);
    EXPECT_TRUE(shows("admin-reload"));
    EXPECT_TRUE(find<QLabel>("admin-load-status")->text().contains("The service is currently unavailable."));
    EXPECT_FALSE(find<QPushButton>("admin-save")->isEnabled());
    saveScreenshot(window, "admin_read_failed_light");
}

} // namespace

TEST_F(AdminPage, EditorAndSignInAreWholeAtTheLargestTextSize)
{
    const CloudValue::Map windows{
        {"latest", "1.0.4"}, {"minimum", "1.0.2"}, {"storeUrl", "https://store.example.org/ostrel"}};
    store->putDocument(kPath, {{"platforms", CloudValue::Map{{"windows", windows}}},
                               {"notes", CloudValue::Map{{"en", "Faster search.\nA clearer chart."}}}});
    openLoaded();
    expectWholeAtLargestText(window, "admin_editor_large_text", [] { drainEvents(20); });
    // The editor stack is deleted and the user signed out, so the second check sees only the
    // sign-in form.
    delete stack;
    auth->setCurrentUser(std::nullopt);
    openLoaded();
    expectWholeAtLargestText(window, "admin_sign_in_large_text", [] { drainEvents(20); });
}
