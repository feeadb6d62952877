/*
 * Builds and holds the root's services, runs the start-up coroutine and turns the services' and
 * its own flags into one screen choice. Each coroutine keeps an Alive guard and checks it after
 * every await, because the state can be destroyed while one is suspended and every later step
 * touches members. Busy flags (choosing a language, skipping, logging out) make a second call a
 * no-op while the first is still running. Every change the window must see goes out through
 * changed(), either forwarded from the four services or emitted here after a step finishes.
 */
#include "app/ostrel_app_state.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/core/time_limit.h"
#include "app/l10n/app_copy.h"
#include "app/l10n/languages.h"
#include "app/platform/cloud/cloud_app.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/translation_choice.h"
#include "app/services/usage/usage_ping.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/text_scale.h"

#include <QGuiApplication>

#include <stdexcept>

namespace ostrel {

namespace {

// The cloud part of the start did not end within its time limit.
class CloudStartSlow : public std::runtime_error {
public:
    // Thrown only by the time limit around the cloud step, and caught only there, so it never
    // reaches the error screen.
    CloudStartSlow() : std::runtime_error("no answer in time") {}
};

} // namespace

QString rootScreenName(RootScreen screen)
{
    switch (screen) {
    case RootScreen::splash:
        return QStringLiteral("splash");
    case RootScreen::error:
        return QStringLiteral("error");
    case RootScreen::language:
        return QStringLiteral("language");
    case RootScreen::welcome:
        return QStringLiteral("welcome");
    case RootScreen::profileSelection:
        return QStringLiteral("profile selection");
    case RootScreen::home:
        return QStringLiteral("home");
    }
    // Reached only by a value outside the six enumerators, and gives an empty name.
    return {};
}

// Members start in declaration order, so the profiles exist before sync receives their address;
// offline, administrator access gets no store.
OstrelAppState::OstrelAppState(StartOptions options, QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_profiles(m_options.storeFolder, m_options.bible),
      m_auth(m_options.cloud),
      m_settings(m_options.storeFolder),
      m_admin(m_options.cloud ? &m_options.cloud->store() : nullptr, m_options.adminEmail),
      m_sync(&m_profiles, m_options.cloud)
{
    // Without a given callback, a store folder gets a ping of its own over that folder, and no
    // folder uses the shared one; the lambda keeps a raw pointer that this state owns or that
    // lives for the process.
    if (!m_options.recordUsage) {
        UsagePing *usage = &UsagePing::instance();
        if (!m_options.storeFolder.isEmpty()) {
            m_ownUsage = std::make_unique<UsagePing>(m_options.storeFolder);
            usage = m_ownUsage.get();
        }
        m_options.recordUsage = [usage](bool signedIn) {
            fireAndForget(usage->record(signedIn), UsagePing::kLogPrefix);
        };
    }
    // Any notification of the four services rebuilds the app; the sync service's does not.
    connect(&m_profiles, &ProfileService::changed, this, &OstrelAppState::changed);
    connect(&m_settings, &AppSettings::changed, this, &OstrelAppState::changed);
    connect(&m_auth, &AuthService::changed, this, &OstrelAppState::changed);
    connect(&m_admin, &AdminAccess::changed, this, &OstrelAppState::changed);
    // Without a GUI application object there is no resume hook, and the usage ping is sent only at
    // the end of the start.
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                onResumed();
        });
    }
}

OstrelAppState::~OstrelAppState()
{
    // Members are torn down after this body, m_admin before m_auth, so a notification from m_auth
    // during that teardown would otherwise reach refreshAdmin and use an administrator service
    // that is already gone.
    disconnect(&m_auth, nullptr, this, nullptr);
}

BibleService &OstrelAppState::bible() const
{
    return m_options.bible ? *m_options.bible : BibleService::instance();
}

UiLanguage OstrelAppState::language() const
{
    return m_settings.shownLanguage(isAdmin());
}

bool OstrelAppState::isAdmin() const
{
    const std::optional<CloudUser> &user = m_auth.user();
    const std::optional<QString> email = user ? user->email : std::nullopt;
    const bool verified = user && user->emailVerified;
    // Both checks must agree: the token's verified address must match the given administrator
    // address (or the build's, when none is given), and the cloud's own check must confirm it.
    const bool tokenAdmin = m_options.adminEmail ? tokenSaysAdmin(email, verified, *m_options.adminEmail)
                                                 : tokenSaysAdmin(email, verified);
    return tokenAdmin && m_admin.isAdmin();
}

double OstrelAppState::textScale() const
{
    return textScaleFor(readingFontSize(m_profiles.activeData().get()));
}

StartStep OstrelAppState::startStep() const
{
    if (!m_settings.languageChosen())
        return StartStep::language;
    if (!m_settings.welcomeSeen())
        return StartStep::welcome;
    return StartStep::ready;
}

RootScreen OstrelAppState::screen() const
{
    // The order of checks matters: splash first, so retry() shows the splash even before the error
    // is cleared by the next step; then error; then a running skip, whose welcome mark would
    // otherwise flip the screen to profile selection before its profile exists.
    if (!m_initialized)
        return RootScreen::splash;
    if (m_error)
        return RootScreen::error;
    // "Not now" stays on the welcome page until its profile is made and selected.
    if (m_skipping)
        return RootScreen::welcome;
    switch (startStep()) {
    case StartStep::language:
        return RootScreen::language;
    case StartStep::welcome:
        return RootScreen::welcome;
    case StartStep::ready:
        break;
    }
    return m_profiles.activeProfile() ? RootScreen::home : RootScreen::profileSelection;
}

QCoro::Task<> OstrelAppState::openReadingTranslation()
{
    const Alive alive(this);
    auto opening = openStoredTranslation(&m_settings, &bible());
    const std::optional<QString> unreadable = co_await opening;
    // Only the first unreadable text of the process is kept; once told, a later failure, for
    // instance after choosing a language, is not recorded or told again.
    if (alive && unreadable && !m_translationFailure)
        m_translationFailure = TranslationFailure{m_settings.bibleTranslation(), *unreadable, false};
}

std::optional<OstrelAppState::TranslationFailure> OstrelAppState::takeTranslationFailure()
{
    // The record stays after telling, so it also blocks a new one from openReadingTranslation.
    if (!m_translationFailure || m_translationFailure->told)
        return std::nullopt;
    m_translationFailure->told = true;
    return m_translationFailure;
}

void OstrelAppState::start()
{
    // Failures that escape are logged under the "Start-up: " prefix; the sequence itself turns
    // failures into the error screen.
    fireAndForget(initialize(), QStringLiteral("Start-up: "));
}

QCoro::Task<> OstrelAppState::initialize()
{
    const Alive alive(this);
    std::optional<QString> failure;
    try {
        auto loadingProfiles = m_profiles.initialize();
        co_await loadingProfiles;
        if (!alive)
            co_return;
        auto loadingSettings = m_settings.load();
        co_await loadingSettings;
        if (!alive)
            co_return;
        // A stored translation that does not ship, or whose text cannot be read, never stops the
        // start: the primary text stands in, and the user hears of a text that could not be read.
        auto opening = openReadingTranslation();
        co_await opening;
        if (!alive)
            co_return;
        // m_cloudStarted is set before the await, so a Retry that begins while the cloud step is
        // still running does not start it a second time.
        if (firebaseReady() && !m_cloudStarted) {
            // Once per process: a Retry after a later failure does not start accounts and sync
            // again (that would double every push and administrator check).
            m_cloudStarted = true;
            auto cloud = startCloudServices();
            try {
                auto limited = withinTimeLimit(std::move(cloud), m_options.cloudStartLimit,
                                               [] { return std::make_exception_ptr(CloudStartSlow()); });
                co_await limited;
            } catch (const CloudStartSlow &) {
                debugLog(QStringLiteral("Firebase services still starting after %1 ms; the app goes on without them")
                             .arg(m_options.cloudStartLimit.count()));
            }
            if (!alive)
                co_return;
        }
        // The index is loaded only when it is missing, so a Retry after a later failure does not
        // load it again.
        if (!bible().index()) {
            auto loadingIndex = bible().loadIndex();
            co_await loadingIndex;
            if (!alive)
                co_return;
        }
        auto readingAhead = readAheadLastPlace();
        co_await readingAhead;
        if (!alive)
            co_return;
    } catch (...) {
        // Any failure of profiles, settings, the translation, the index or the read-ahead becomes
        // the error text, and the screen becomes the error page.
        failure = errorText(std::current_exception());
    }
    if (!alive)
        co_return;
    m_initialized = true;
    // Assigned on success as well, so a Retry that succeeds leaves no old error behind.
    m_error = failure;
    if (failure)
        debugLog(QStringLiteral("Start-up failed: ") + *failure);
    // The screen changes before the usage ping, and the ping is sent only when the start succeeds.
    emit changed();
    if (!failure)
        recordUsage();
}

QCoro::Task<> OstrelAppState::readAheadLastPlace()
{
    // Home is not shown before language and welcome are done, so no chapter is read ahead until
    // then.
    if (startStep() != StartStep::ready)
        co_return;
    const std::shared_ptr<const ProfileData> data = m_profiles.activeData();
    // A stored position whose book the Bible text does not have is skipped without a request.
    if (!data || !data->lastPosition || !bible().getBookById(data->lastPosition->bookId))
        co_return;
    try {
        auto reading = bible().loadChapter(data->lastPosition->bookId, data->lastPosition->chapter);
        co_await reading;
    } catch (...) {
        // The reader tries again and says so itself.
    }
}

QCoro::Task<> OstrelAppState::startCloudServices()
{
    const Alive alive(this);
    try {
        auto authStart = m_auth.initialize();
        co_await authStart;
        if (!alive)
            co_return;
        auto syncStart = m_sync.initialize();
        co_await syncStart;
        if (!alive)
            co_return;
        // Not awaited, so the start does not wait for the administrator check; its result arrives
        // later through AdminAccess::changed.
        fireAndForget(m_admin.refresh(m_auth.user()), AdminAccess::kLogPrefix);
        // Connected once, so every change of account refreshes the check exactly once.
        if (!m_adminFollowed) {
            m_adminFollowed = true;
            connect(&m_auth, &AuthService::changed, this, &OstrelAppState::refreshAdmin);
        }
    } catch (...) {
        debugLog(kCloudSkippedPrefix + errorText(std::current_exception()));
    }
}

void OstrelAppState::recordUsage()
{
    const std::optional<CloudUser> &user = m_auth.user();
    // No user, or an anonymous one, counts as not signed in.
    m_options.recordUsage(user && !user->isAnonymous);
}

void OstrelAppState::refreshAdmin()
{
    fireAndForget(m_admin.refresh(m_auth.user()), AdminAccess::kLogPrefix);
}

void OstrelAppState::onResumed()
{
    // Before the start ends there is no ping; afterwards each return to the active state sends
    // one.
    if (m_initialized)
        recordUsage();
}

QCoro::Task<> OstrelAppState::chooseLanguage(UiLanguage language)
{
    // A second call while the first is still running returns at once, without storing anything.
    if (m_choosingLanguage)
        co_return;
    m_choosingLanguage = true;
    const Alive alive(this);
    std::exception_ptr failure;
    try {
        auto storing = m_settings.chooseLanguage(language);
        co_await storing;
        if (!alive)
            co_return;
        // The translation is opened again after the language is stored, so the text follows what
        // the settings now hold.
        auto opening = openReadingTranslation();
        co_await opening;
        if (!alive)
            co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // The flag is cleared before the failure is rethrown, so a later choice can still run after a
    // failed one.
    m_choosingLanguage = false;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> OstrelAppState::createProfileFromWelcome()
{
    // Emits nothing itself; the settings' change notification rebuilds the app, and screen() then
    // moves on to profile selection or home.
    auto marking = m_settings.markWelcomeSeen();
    co_await marking;
}

QCoro::Task<> OstrelAppState::skipWelcome()
{
    // A second press while the first runs does nothing: one "Reader" profile only.
    if (m_skipping)
        co_return;
    m_skipping = true;
    const Alive alive(this);
    std::exception_ptr failure;
    try {
        auto marking = m_settings.markWelcomeSeen();
        co_await marking;
        if (!alive)
            co_return;
        auto dismissing = m_settings.dismissAccountPrompt();
        co_await dismissing;
        if (!alive)
            co_return;
        // An existing active profile is kept; otherwise one profile is made, named in the language
        // shown now, and selected.
        if (!m_profiles.activeProfile()) {
            const QString name = AppCopy(language()).readerName();
            auto creating = m_profiles.createProfile(name);
            const CreateResult made = co_await creating;
            if (!alive)
                co_return;
            auto selecting = m_profiles.selectProfile(made.profile.id);
            co_await selecting;
            if (!alive)
                co_return;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // Cleared before changed() and before any rethrow, so screen() leaves the welcome page and a
    // later press can run again.
    m_skipping = false;
    // Only now the screen changes: to home, or to profile selection when no profile came of it.
    emit changed();
    if (failure)
        std::rethrow_exception(failure);
}

void OstrelAppState::profileSelected()
{
    // Only asks for a rebuild, so screen() is read again with the new active profile.
    emit changed();
}

QCoro::Task<> OstrelAppState::logout()
{
    // A second logout while one runs is ignored.
    if (m_loggingOut)
        co_return;
    m_loggingOut = true;
    const Alive alive(this);
    auto leaving = m_profiles.logout();
    co_await leaving;
    if (!alive)
        co_return;
    m_loggingOut = false;
    emit changed();
}

void OstrelAppState::retry()
{
    // Only the error state can be retried; in any other state this does nothing.
    if (!m_initialized || !m_error)
        return;
    m_initialized = false;
    m_error.reset();
    // Emitted before restarting, so the splash shows during the new attempt; m_cloudStarted is not
    // reset, so the cloud is not started twice.
    emit changed();
    start();
}

} // namespace ostrel
