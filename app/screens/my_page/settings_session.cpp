/*
 * Reads every value My page shows straight from the profile, settings, account and Bible text
 * services, and passes their change signals on as the session's own. The language, theme and
 * translation choices are started with fireAndForget and never awaited here. A translation that
 * cannot be read comes back as translationUnreadable, with the chosen title and the title of the
 * text still in place. Account deletion is a coroutine: the account goes first, then the given
 * local profile, but only if the account deletion succeeded. After each await it checks that the
 * session still exists.
 */
#include "app/screens/my_page/settings_session.h"

#include "app/core/async.h"
#include "app/l10n/languages.h"
#include "app/models/text_scale.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/translation_choice.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

SettingsSession::SettingsSession(ProfileService *profiles, AuthService *auth, FirestoreSyncService *sync,
                                 AppSettings *settings, bool isAdmin, std::function<void()> onLogout,
                                 BibleService *bible, QObject *parent)
    : QObject(parent),
      m_profiles(profiles),
      m_auth(auth),
      m_sync(sync),
      m_settings(settings),
      m_bible(bible),
      m_isAdmin(isAdmin),
      m_onLogout(std::move(onLogout))
{
    // Each service signal is forwarded one to one, so a listener on the session hears every change
    // without holding the services.
    connect(m_profiles, &ProfileService::changed, this, &SettingsSession::profilesChanged);
    connect(m_settings, &AppSettings::changed, this, &SettingsSession::settingsChanged);
    connect(m_auth, &AuthService::changed, this, &SettingsSession::accountChanged);
    connect(m_bible, &BibleService::changed, this, &SettingsSession::bibleChanged);
}

void SettingsSession::setAdmin(bool isAdmin)
{
    // A repeated value emits nothing, so the settings part is not redrawn for no change.
    if (isAdmin == m_isAdmin)
        return;
    m_isAdmin = isAdmin;
    // The flag decides the language list and the shown language, which is why the settings part is
    // told to redraw.
    emit settingsChanged();
}

UiLanguage SettingsSession::shownLanguage() const
{
    return m_settings->shownLanguage(m_isAdmin);
}

QList<UiLanguage> SettingsSession::languages() const
{
    return settingsLanguages(m_isAdmin);
}

QStringList SettingsSession::translations() const
{
    return offeredTranslations(*m_bible);
}

QString SettingsSession::selectedTranslation() const
{
    return readingTranslation(m_settings->bibleTranslation(), *m_bible);
}

QString SettingsSession::translationTitle(const QString &id) const
{
    return ostrel::translationTitle(id, *m_bible);
}

QString SettingsSession::textSizeLine() const
{
    return textSizeLine(readingFontSize(m_profiles->activeData().get()));
}

QString SettingsSession::textSizeLine(double fontSize)
{
    // Example: a font size of 17.6 rounds to 18 and gives "A−  A+   18".
    return QStringLiteral("A\u2212  A+   ") + QString::number(qRound(fontSize));
}

const std::optional<UserProfile> &SettingsSession::activeProfile() const
{
    return m_profiles->activeProfile();
}

bool SettingsSession::canConnect() const
{
    return m_auth->config().isConfigured;
}

bool SettingsSession::canDeleteAccount() const
{
    // Any signed-in user counts, an anonymous one too, since only the presence of a user is
    // checked.
    return m_auth->config().isConfigured && m_auth->user().has_value();
}

const std::optional<BibleIndex> &SettingsSession::index() const
{
    return m_bible->index();
}

void SettingsSession::chooseLanguage(UiLanguage language)
{
    fireAndForget(m_settings->setLanguage(language, m_isAdmin), QStringLiteral("Language change failed: "));
}

void SettingsSession::chooseTheme(ThemeMode mode)
{
    fireAndForget(m_settings->setThemeMode(mode), QStringLiteral("Theme change failed: "));
}

void SettingsSession::chooseTranslation(const QString &id)
{
    fireAndForget(changeTranslation(id), QStringLiteral("Translation change failed: "));
}

QCoro::Task<> SettingsSession::changeTranslation(QString id)
{
    // Alive tracks this session across the await; the Bible service pointer is copied first
    // because it is read again after resuming.
    const Alive alive(this);
    BibleService *bible = m_bible;
    auto change = ostrel::chooseTranslation(m_settings, bible, id);
    const std::optional<QString> failure = co_await change;
    // A failure is reported only while the session lives; the second title is whatever translation
    // the Bible service holds after the failed change.
    if (failure && alive)
        emit translationUnreadable(translationTitle(id), translationTitle(bible->translation()));
}

void SettingsSession::logout()
{
    // Without a callback, logout does nothing.
    if (m_onLogout)
        m_onLogout();
}

QCoro::Task<std::optional<SettingsSession::Deletion>> SettingsSession::deleteAccount(std::optional<QString> profileId)
{
    const Alive alive(this);
    ProfileService *profiles = m_profiles;
    auto deletion = m_auth->deleteAccount();
    const AuthResult result = co_await deletion;
    // If the session went away during the account deletion, no result is given and no local
    // profile is removed.
    if (!alive)
        co_return std::nullopt;
    // On failure the local profile stays, and the message comes from deleteErrorText in the shown
    // language.
    if (!result.success) {
        const Deletion failed{false, deleteErrorText(result.error, copy())};
        co_return failed;
    }
    // With no id, nothing local is touched.
    if (profileId) {
        auto remove = profiles->deleteProfile(*profileId);
        co_await remove;
    }
    // Checked again because the profile removal also suspends.
    if (!alive)
        co_return std::nullopt;
    const Deletion deleted{true, copy().accountDeleted()};
    co_return deleted;
}

QString SettingsSession::deleteErrorText(const std::optional<QString> &error, const MyPageCopy &copy)
{
    // No error gives an empty message. Known codes map to the page's texts; for example,
    // "requires-recent-login" becomes recentLoginNeeded(). Any other code is shown as it is.
    if (!error)
        return {};
    if (*error == QStringLiteral("requires-recent-login"))
        return copy.recentLoginNeeded();
    if (*error == QStringLiteral("apple-revoke-cancelled"))
        return copy.appleRevokeCancelled();
    if (*error == QStringLiteral("apple-revoke-failed"))
        return copy.appleRevokeFailed();
    return *error;
}

} // namespace ostrel
