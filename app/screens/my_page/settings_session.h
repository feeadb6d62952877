#pragma once

// The state of My page, apart from its widgets: what the page shows, read from the services
// each time (it keeps nothing of its own), and what its controls do. It tells the page what
// to redraw: the profile part follows the profile service, the settings part the settings,
// and the facts and licence of the translation follow the Bible text service, so they change
// when the new translation's index has loaded, not when the choice is stored.

#include "app/l10n/my_page_copy.h"
#include "app/l10n/ui_language.h"
#include "app/models/bible_index.h"
#include "app/models/user_profile.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace ostrel {

class AppSettings;
class AuthService;
class BibleService;
class FirestoreSyncService;
class ProfileService;
enum class ThemeMode;

class SettingsSession : public QObject {
    Q_OBJECT
public:
    // What an account deletion ended with, for the page to show.
    struct Deletion {
        bool deleted = false;
        QString message;
    };

    // Every service must outlive the session.
    SettingsSession(ProfileService *profiles, AuthService *auth, FirestoreSyncService *sync, AppSettings *settings,
                    bool isAdmin, std::function<void()> onLogout, BibleService *bible, QObject *parent = nullptr);

    ProfileService *profiles() const { return m_profiles; }
    AuthService *auth() const { return m_auth; }
    FirestoreSyncService *sync() const { return m_sync; }
    AppSettings *settings() const { return m_settings; }
    BibleService *bible() const { return m_bible; }

    bool isAdmin() const { return m_isAdmin; }
    void setAdmin(bool isAdmin);

    // The UI language every page shows; the page's own texts are in it.
    UiLanguage shownLanguage() const;
    MyPageCopy copy() const { return MyPageCopy(shownLanguage()); }
    // The language segments: English and Norvan, and Korean for the administrator.
    QList<UiLanguage> languages() const;
    // The translations on offer (those that ship and could be read, each text once), the one
    // shown as chosen, and a translation's name from its shipped data.
    QStringList translations() const;
    QString selectedTranslation() const;
    QString translationTitle(const QString &id) const;
    // "A−  A+   " and the active profile's font size, rounded (18 without profile data).
    QString textSizeLine() const;
    static QString textSizeLine(double fontSize);

    const std::optional<UserProfile> &activeProfile() const;
    // Connecting an account is possible only when the cloud is configured.
    bool canConnect() const;
    // The deletion button shows only when the cloud is configured and a user (an anonymous
    // one too) is signed in.
    bool canDeleteAccount() const;

    // The current translation's index; none before one has loaded.
    const std::optional<BibleIndex> &index() const;

    // The choices: started, not awaited. A translation is stored before the text switches.
    void chooseLanguage(UiLanguage language);
    void chooseTheme(ThemeMode mode);
    void chooseTranslation(const QString &id);
    void logout();

    // Deletes the account and its cloud data and then, once that succeeded, the local profile
    // `profileId` (other local profiles stay). None when the session went away meanwhile.
    QCoro::Task<std::optional<Deletion>> deleteAccount(std::optional<QString> profileId);
    // The message for a failed deletion's error; empty for none.
    static QString deleteErrorText(const std::optional<QString> &error, const MyPageCopy &copy);

signals:
    // The active profile, its link or its font size changed.
    void profilesChanged();
    // The language, the translation, the theme or the administrator flag changed.
    void settingsChanged();
    // The account or the cloud's state changed.
    void accountChanged();
    // Another translation's index is in place (or none).
    void bibleChanged();
    // The chosen translation could not be read: the text named second is shown instead.
    void translationUnreadable(const QString &chosen, const QString &shown);

private:
    QCoro::Task<> changeTranslation(QString id);

    ProfileService *m_profiles;
    AuthService *m_auth;
    FirestoreSyncService *m_sync;
    AppSettings *m_settings;
    BibleService *m_bible;
    bool m_isAdmin;
    std::function<void()> m_onLogout;
};

} // namespace ostrel
