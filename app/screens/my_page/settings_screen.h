#pragma once

// My page ("my-page"), the first page of the home screen's My page tab: an app bar with the
// menu button over one scrolling list, at most 840 wide, of five sections with dividers:
//   - the profile card ("my-page-profile"): avatar, name, the link line
//     ("my-page-link-line"), the account guide for an unlinked profile, "Switch profile"
//     ("switch-profile") and, with the cloud configured and a user signed in,
//     "delete-account" (confirmed in a dialog with "confirm-delete-account");
//   - the settings: language ("settings-language-row", segments "settings-language-" + code),
//     translation ("settings-translation", only the translations that ship), text size
//     ("settings-text-size", with the A− and A+ buttons), brightness (segments
//     "settings-theme-" + mode);
//   - the links: "open-verse-settings", "open-copyright", "open-privacy", "open-support" and,
//     for the administrator, "open-versions"; pages go on the tab's page stack;
//   - the translation's facts and licence (translation_facts.h).
// It follows the profile service, the settings, the account, the Bible text service and the
// text scope in place. Its own texts (my_page_copy.h) are in the UI language every page shows.

#include "app/l10n/ui_language.h"
#include "app/models/user_profile.h"
#include "app/screens/verse_notification_settings/verse_settings_session.h"
#include "app/services/updates/version_config_store.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ostrel {

class AccountLinkGuide;
class AppCopy;
class AppSettings;
class AuthService;
class BibleService;
class ElidedLabel;
class FirestoreSyncService;
class ListRow;
class PageAppBar;
class ProfileAvatar;
class ProfileService;
class SegmentedControl;
class SettingsSession;
class TranslationFacts;
struct ScreenServices;

struct SettingsScreenOptions {
    VerseSettingsSession::Services verseSettings; // for the daily-verse page
    VersionConfigStore versions = VersionConfigStore(nullptr); // the version page's document (offline unless given)
    std::optional<QString> adminEmail;            // the version page's; the build's unless given
    QString privacyUrl;                           // the build's unless given
    QString supportUrl;                           // the build's unless given
};

class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    using Options = SettingsScreenOptions;


    // Works on `services`, which outlive it, with their administrator flag as it is now.
    SettingsScreen(const ScreenServices &services, std::function<void()> onLogout, Options options = {},
                   QWidget *parent = nullptr);

    const ScreenServices &services() const { return m_services; }
    SettingsSession *session() const { return m_session; }
    // The administrator flag changed while the page is built (home calls it by name).
    Q_INVOKABLE void setAdmin(bool isAdmin);

    // The account deletion: the question, then the deletion and its message.
    QCoro::Task<> confirmDeleteAccount();

private:
    QWidget *buildProfileSection();
    QWidget *buildSettingsSection();
    QWidget *buildLinksSection();
    void refreshProfile();
    void refreshSettings();
    void refreshFacts();
    void retranslate(const AppCopy &copy);
    void push(QWidget *page);
    void open(const QString &address);

    const ScreenServices &m_services;
    SettingsSession *m_session;
    Options m_options;

    PageAppBar *m_bar = nullptr;

    // Profile
    QWidget *m_profileCard = nullptr;
    ProfileAvatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_linkIcon = nullptr;
    ElidedLabel *m_linkLine = nullptr;
    int m_linkStyle = -1; // the link line's colour: 0 unlinked, 1 linked
    QVBoxLayout *m_guideSlot = nullptr;
    QPointer<AccountLinkGuide> m_guide;
    int m_guideKind = -1; // 0 offline, 1 with a connect button
    QPushButton *m_switchProfile = nullptr;
    QPushButton *m_deleteAccount = nullptr;
    std::optional<UserProfile> m_sectionProfile; // the profile the section shows

    // Settings
    QLabel *m_settingsHeading = nullptr;
    ListRow *m_languageRow = nullptr;
    SegmentedControl *m_languages = nullptr;
    QList<UiLanguage> m_languageList;
    QLabel *m_translationTitle = nullptr;
    QComboBox *m_translation = nullptr;
    ListRow *m_textSize = nullptr;
    QLabel *m_brightness = nullptr;
    SegmentedControl *m_theme = nullptr;

    // Links
    ListRow *m_dailyVerse = nullptr;
    ListRow *m_copyright = nullptr;
    ListRow *m_privacy = nullptr;
    ListRow *m_support = nullptr;
    ListRow *m_versions = nullptr;

    TranslationFacts *m_facts = nullptr;
};

} // namespace ostrel
