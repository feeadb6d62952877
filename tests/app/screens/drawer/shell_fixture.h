#pragma once

// The services and the frame that the side menu and My page live in: the account services of
// account_fixture.h, the settings in a temporary folder, a Bible with the primary text and the
// World English Bible and King James Version bundles (no Berean Standard Bible, which does not
// ship), the daily-verse reminders on a fake notification service, and in the window the
// app's top-level page stack over a home stand-in that holds one tab's page stack. The texts
// follow the settings as the app's root has them follow.

#include "app/l10n/app_copy_scope.h"
#include "app/services/bible/shipped_translations.h"
#include "app/services/settings/app_settings.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/side_menu_overlay.h"
#include "tests/app/widgets/account_link/account_fixture.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/recording_url_launcher.h"
#include "tests/support/test_reminders.h"
#include "tests/support/test_screen_services.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

namespace ostrel::test {

inline const QByteArray kWebBundle = R"({"title": "World English Bible", "copyright": "Public domain",
  "licenseUrl": "https://example.org/web-license", "website": "https://example.org/web",
  "chapters": {"GEN_1": {"1": "In the beginning"}}})";
inline const QByteArray kKjvBundle = R"({"title": "King James Version", "copyright": "Crown copyright in the UK",
  "licenseUrl": "https://example.org/kjv-license", "website": "https://example.org/kjv",
  "chapters": {"GEN_1": {"1": "In the beginning"}}})";

// The widgets under `root` that Tab visits (shown, enabled, taking the focus by Tab), in the
// order of the window's focus chain, which Tab follows.
inline QList<QWidget *> tabStops(QWidget *root)
{
    QList<QWidget *> stops;
    QWidget *start = root->window();
    for (QWidget *at = start->nextInFocusChain(); at != start; at = at->nextInFocusChain()) {
        if (root->isAncestorOf(at) && at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus))
            stops << at;
    }
    return stops;
}

// Each stop lies below the one before it, or on the same line (centres level) further along.
inline void expectReadingOrder(QWidget *root, const QList<QWidget *> &stops)
{
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect before(stops[i - 1]->mapTo(root, QPoint()), stops[i - 1]->size());
        const QRect now(stops[i]->mapTo(root, QPoint()), stops[i]->size());
        const bool sameLine =
            std::abs(now.center().y() - before.center().y()) < std::min(now.height(), before.height()) / 2;
        EXPECT_TRUE(sameLine ? now.left() > before.left() : now.top() > before.top())
            << stops[i - 1]->objectName().toStdString() << " then " << stops[i]->objectName().toStdString() << " "
            << before.top() << "," << before.left() << " " << now.top() << "," << now.left();
    }
}

class ShellTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        auto *column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        putPrimary(assets);
        putBundle(assets, "web", kWebBundle, R"({"books": {"GEN": ["Genesis", "Genesis"]}, "shortTitle": "WEB"})");
        putBundle(assets, "kjv", kKjvBundle, R"({"books": {"GEN": ["Genesis", "Genesis"]}, "shortTitle": "KJV"})");
    }

    void TearDown() override
    {
        OverlayHost::of(window)->hideSnackBar();
        AccountTest::TearDown();
        // The store writes in call order: one more awaited write waits for those that the
        // pages started without waiting, before the folder goes.
        if (settings)
            runTask(settings->setThemeMode(settings->themeMode()));
    }

    // The primary slot holds the World English Bible, as the repository ships it, so the "web"
    // bundle is the same text a second time; the shipped names are read.
    void shipWebInThePrimarySlot()
    {
        QJsonObject index = QJsonDocument::fromJson(runTask(assets.load("assets/bible/index.json"))).object();
        index.insert("version", "WEB");
        index.insert("name", "World English Bible");
        assets.put("assets/bible/index.json", QJsonDocument(index).toJson(QJsonDocument::Compact));
        runTask(ShippedTranslations::load(&assets));
    }

    // The services, the settings and the frame; `configured` gives them the fake cloud.
    void startShell(bool configured, bool isAdmin = false)
    {
        startServices(configured);
        admin = isAdmin;
        settings = std::make_unique<AppSettings>(settingsDir.path());
        runTask(settings->load());
        runTask(bible.useTranslation("hlv"));
        services.use(*profiles, bible);
        services.handle.settings = settings.get();
        services.handle.auth = auth.get();
        services.handle.sync = sync.get();
        tabPage = new QWidget;
        tabPage->setObjectName("tab-first-page");
        tabStack = new PageStack(tabPage);
        tabStack->setObjectName("tab-stack");
        home = new QWidget;
        home->setObjectName("home");
        auto *homeLayout = new QVBoxLayout(home);
        homeLayout->setContentsMargins(0, 0, 0, 0);
        homeLayout->addWidget(tabStack);
        rootStack = new PageStack(home);
        rootStack->setObjectName("root-stack");
        window->layout()->addWidget(rootStack);
        QObject::connect(settings.get(), &AppSettings::changed, window, [this] { provideCopy(); });
        provideCopy();
    }

    // A new profile, made the active one.
    UserProfile activate(const QString &name, std::optional<QString> color = std::nullopt)
    {
        const UserProfile profile = addProfile(name, color);
        runTask(profiles->selectProfile(profile.id));
        return profile;
    }

    void provideCopy() { AppCopyScope::provide(window, AppCopy(settings->shownLanguage(admin))); }

    void click(QWidget *widget) const
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }

    // Clicks the widget with the key; what closed before is gone first, so that the key
    // names what shows now.
    void clickKey(const QString &key) const
    {
        flushDeletes();
        click(window->findChild<QWidget *>(key));
    }

    SideMenuOverlay *sideMenu() const { return OverlayHost::of(window)->sideMenu(); }
    QString snackText() const
    {
        SnackBar *bar = OverlayHost::of(window)->currentSnackBar();
        return bar ? bar->text() : QString();
    }
    ModalOverlay *topDialog() const { return OverlayHost::of(window)->topModal(); }
    // The keys of the rows of the open choice dialog, top to bottom.
    QStringList dialogRowKeys() const
    {
        QStringList keys;
        ModalOverlay *dialog = topDialog();
        if (!dialog)
            return keys;
        for (QAbstractButton *row : dialog->findChildren<QAbstractButton *>())
            keys << row->objectName();
        return keys;
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<AppSettings> settings;
    bool admin = false; // handed to the pages in `services` as they are made
    TestScreenServices services;
    TestReminders reminders;
    RecordingUrlLauncher launcher;
    QWidget *tabPage = nullptr;
    PageStack *tabStack = nullptr;
    QWidget *home = nullptr;
    PageStack *rootStack = nullptr;
};

} // namespace ostrel::test
