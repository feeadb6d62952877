#pragma once

// The root's live state: the app-wide services it creates and owns for the whole process, the
// start-up sequence, the screen the window shows, and what the first-run, profile and error
// screens call back. It holds no widget; OstrelApp (ostrel_app.h) draws it.
//
// The services are made in this order and never disposed: profiles, accounts, settings,
// administrator access, then sync. start() runs the sequence without waiting:
//   1. profiles, 2. settings, 3. the saved translation (translation_choice.h: the primary
//   text when it does not ship or cannot be read, which the window then tells once), 4. with the cloud, once per process: accounts (anonymous sign-in), sync, the
//   administrator check and its listener, 5. the Bible index if still missing, then the chapter
//   home will reopen is read ahead (its failure left to the reader), 6. initialised, 7. the
//   usage ping.
// A failure of step 4 is logged ("Firebase services initialization skipped: ") and the start
// goes on; step 4 holds the start at most cloudStartLimit (a keychain that never answers)
// and then finishes on its own. Any other failure ends in the error screen; retry() runs the
// sequence again. changed() follows every notification of the four observable services
// and every change of this state.

#include "app/l10n/ui_language.h"
#include "app/services/cloud/admin_access.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class BibleService;
class CloudApp;
class UsagePing;

enum class RootScreen { splash, error, language, welcome, profileSelection, home };

// "splash", "error", "language", "welcome", "profile selection", "home".
QString rootScreenName(RootScreen screen);

struct StartOptions {
    QString storeFolder;               // empty: the preferences store's default folder
    CloudApp *cloud = nullptr;         // the cloud back end of this run; none: offline mode
    std::optional<QString> adminEmail; // none: the build's administrator address
    BibleService *bible = nullptr;     // none: the shared Bible text
    // Sends the usage ping (signed in: a user who is not anonymous); none: the shared
    // UsagePing, or one over storeFolder when a folder is given.
    std::function<void(bool signedIn)> recordUsage;
    std::chrono::milliseconds cloudStartLimit{2000};
};

class OstrelAppState : public QObject {
    Q_OBJECT
public:
    static inline const QString kCloudSkippedPrefix = QStringLiteral("Firebase services initialization skipped: ");

    explicit OstrelAppState(StartOptions options, QObject *parent = nullptr);
    ~OstrelAppState() override;

    ProfileService &profiles() { return m_profiles; }
    AuthService &auth() { return m_auth; }
    AppSettings &settings() { return m_settings; }
    AdminAccess &admin() { return m_admin; }
    FirestoreSyncService &sync() { return m_sync; }
    BibleService &bible() const;
    const StartOptions &options() const { return m_options; }

    bool firebaseReady() const { return m_options.cloud != nullptr; }
    bool initialized() const { return m_initialized; }
    const std::optional<QString> &error() const { return m_error; }
    // Whether the cloud part of the sequence has been started in this process.
    bool cloudStarted() const { return m_cloudStarted; }

    // The UI language shown everywhere: English until one is chosen, and in place of Korean for
    // anyone but the confirmed administrator.
    UiLanguage language() const;
    // The signed-in user's verified address is the administrator's and the cloud confirmed it.
    bool isAdmin() const;
    // The whole app's text scale: the active profile's font size / 18 (1 without data).
    double textScale() const;
    StartStep startStep() const;
    // What the window shows now.
    RootScreen screen() const;

    // Runs the start-up sequence without waiting (the splash shows meanwhile).
    void start();
    QCoro::Task<> initialize();
    void recordUsage();
    void refreshAdmin();
    // The app came back to the foreground.
    void onResumed();

    // Callbacks of the screens.
    QCoro::Task<> chooseLanguage(UiLanguage language);
    QCoro::Task<> createProfileFromWelcome();
    QCoro::Task<> skipWelcome();
    void profileSelected();
    QCoro::Task<> logout();
    void retry();

    // The stored translation whose text could not be read at start (the primary text was
    // opened instead), and why. Told once: the first call answers it, later ones none.
    struct TranslationFailure {
        QString stored;
        QString reason;
        bool told = false;
    };
    std::optional<TranslationFailure> takeTranslationFailure();

signals:
    void changed();

private:
    QCoro::Task<> startCloudServices();
    // The stored choice's translation, or the primary text, noting a text that could not be read.
    QCoro::Task<> openReadingTranslation();
    // The chapter home reopens goes into the Bible text's cache, so the reader shows it in its
    // very first frame instead of a frame of its own loading.
    QCoro::Task<> readAheadLastPlace();

    StartOptions m_options;
    std::unique_ptr<UsagePing> m_ownUsage; // over storeFolder, when one is given
    ProfileService m_profiles;
    AuthService m_auth;
    AppSettings m_settings;
    AdminAccess m_admin;
    FirestoreSyncService m_sync;
    bool m_initialized = false;
    std::optional<QString> m_error;
    std::optional<TranslationFailure> m_translationFailure;
    bool m_cloudStarted = false;
    bool m_adminFollowed = false;
    bool m_choosingLanguage = false;
    bool m_skipping = false;
    bool m_loggingOut = false;
};

} // namespace ostrel
