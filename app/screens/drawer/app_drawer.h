#pragma once

// The home screen's side menu ("app-drawer"): a header with the logo, the app's name and the
// active profile's account line, then the sections Account, Language & translation, Display,
// Reading and About & help. It holds no state: it shows what the profile service and the
// settings hold, following both (and the text scope) in place. Its choices change the
// settings and the active profile directly.
//
// The home screen makes one whenever it opens the menu and hands it to the side-menu overlay:
//
//   auto *drawer = new AppDrawer(services, [this] { select(HomeTab::myPage); },
//                                [this] { select(HomeTab::readingChart); }, AppDrawer::Options{});
//   OverlayHost::of(this)->openSideMenu(drawer);
//
// The pages it opens ("menu-page": the daily-verse settings and the copyright page) go on
// the app's top-level page stack, over the home screen with its rail and bar; back returns to
// the home screen with the tab it had. Only the account and reading-chart entries and those
// pages close the menu; the language and translation dialogs open over it, and the web pages
// open in the browser with the menu left open.
//
// Keys: "app-drawer", the header's "drawer-header", "drawer-title", "drawer-account-line",
// the rows "drawer-account", "drawer-language", "drawer-translation", "drawer-text-size"
// (with "textScaleDown"/"textScaleUp"), "drawer-theme" (segments "drawer-theme-system",
// "-light", "-dark"), "drawer-reading-chart", "drawer-daily-verse", "drawer-copyright",
// "drawer-privacy", "drawer-support", "drawer-version"; the dialogs' rows
// "drawer-language-" + "en", "nw" or "ko" and "drawer-translation-" + the translation's id.

#include "app/l10n/ui_language.h"
#include "app/screens/verse_notification_settings/verse_settings_session.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace ostrel {

class AppCopy;
class AppSettings;
class BibleService;
class ClampedLabel;
class ListRow;
class PageStack;
class ProfileService;
class SegmentedControl;
struct ScreenServices;

struct AppDrawerOptions {
    // The app's top-level page stack; none: the outermost page stack of the menu's window.
    PageStack *pages = nullptr;
    // What the daily-verse settings page works with; none: the shared ones.
    VerseSettingsSession::Services verseSettings;
    // The build's addresses unless given.
    QString privacyUrl;
    QString supportUrl;
};

class AppDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLogoSize = 56;
    static inline const QString kPageKey = QStringLiteral("menu-page");

    using Options = AppDrawerOptions;

    // Works on the profiles, settings and Bible text of `services` (which outlive it), with
    // their administrator flag as it is now.
    AppDrawer(const ScreenServices &services, std::function<void()> onOpenMyPage,
              std::function<void()> onOpenReadingChart, Options options = {}, QWidget *parent = nullptr);

    // The language of the menu's own texts: the settings' UI language as every page shows it.
    UiLanguage menuLanguage() const;
    bool isAdmin() const { return m_isAdmin; }
    void setAdmin(bool isAdmin);

    // The page stack that the menu's pages go on.
    PageStack *topLevelStack() const;
    // Closes the menu, then shows `page` (taken over) on the top-level page stack.
    void push(QWidget *page);
    // Closes the menu, then runs `action`.
    void closeThen(const std::function<void()> &action);
    // Hands the address to the browser; the menu stays open and a failure shows nothing.
    void open(const QString &address);
    // The language and translation dialogs; a dismissed dialog changes nothing.
    QCoro::Task<> chooseLanguage(UiLanguage current);
    QCoro::Task<> chooseTranslation();

    // The second header line ("drawer-account-line"): empty without an active profile.
    QString accountLine() const;

private:
    void build();
    QWidget *buildHeader();
    QLabel *addSection(QVBoxLayout *column, const QString &key);
    ListRow *addRow(QVBoxLayout *column, const QString &key, const QString &icon);
    void refresh();
    void retranslate(const AppCopy &copy);

    ProfileService *m_profiles;
    AppSettings *m_settings;
    bool m_isAdmin;
    std::function<void()> m_onOpenMyPage;
    std::function<void()> m_onOpenReadingChart;
    Options m_options;
    BibleService *m_bible;

    QLabel *m_title = nullptr;
    ClampedLabel *m_accountLine = nullptr;
    QList<QLabel *> m_sections;
    ListRow *m_account = nullptr;
    ListRow *m_language = nullptr;
    ListRow *m_translation = nullptr;
    ListRow *m_textSize = nullptr;
    SegmentedControl *m_theme = nullptr;
    ListRow *m_readingChart = nullptr;
    ListRow *m_dailyVerse = nullptr;
    ListRow *m_copyright = nullptr;
    ListRow *m_privacy = nullptr;
    ListRow *m_support = nullptr;
    ListRow *m_version = nullptr;
};

} // namespace ostrel
