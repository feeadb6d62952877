/*
 * Feeds the books page from the Bible service, with the profile, auth and settings services
 * alongside. Start begins an index load, and loaded is emitted at most once: when that load ends,
 * or when a later Bible change brings an index after a failure. Until then, Bible changes only
 * retry or finish the load; after it, they pass on as changed, as profile, settings and auth
 * changes always do. Profiles, auth and settings may be null, and each query then answers none or
 * false.
 */
#include "app/screens/bible_books/bible_books_session.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

BibleBooksSession::BibleBooksSession(ProfileService *profiles, AuthService *auth, AppSettings *settings,
                                     BibleService *bible, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_auth(auth), m_settings(settings),
      m_bible(bible)
{
    if (m_profiles)
        connect(m_profiles, &ProfileService::changed, this, &BibleBooksSession::changed);
    if (m_settings)
        connect(m_settings, &AppSettings::changed, this, &BibleBooksSession::changed);
    if (m_auth)
        connect(m_auth, &AuthService::changed, this, &BibleBooksSession::changed);
    connect(m_bible, &BibleService::changed, this, &BibleBooksSession::bibleChanged);
}

void BibleBooksSession::start()
{
    // No second load starts while one runs, so repeated Bible changes during a load do not stack
    // loads.
    if (m_loading && !m_loadRunning)
        fireAndForget(loadBible(), kLoadFailedPrefix);
}

QCoro::Task<> BibleBooksSession::loadBible()
{
    m_loadRunning = true;
    const Alive alive(this);
    BibleService *bible = m_bible;
    QString failure;
    try {
        auto task = bible->loadIndex();
        co_await task;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!alive)
        co_return;
    m_loadRunning = false;
    // A failed load still finishes when an index is there anyway; only a failure with no index
    // waits for the next change.
    if (!failure.isEmpty() && !m_bible->index()) {
        // Nothing to show yet: the next switch of the Bible service brings an index.
        debugLog(kLoadFailedPrefix + failure);
        co_return;
    }
    finishLoading();
}

void BibleBooksSession::bibleChanged()
{
    if (m_loading) {
        // The service notifies after an index has loaded, so a failed load can end here.
        if (!m_loadRunning && m_bible->index())
            finishLoading();
        else
            start();
        return;
    }
    emit changed();
}

void BibleBooksSession::finishLoading()
{
    if (!m_loading)
        return;
    m_loading = false;
    emit loaded();
}

QList<BookMeta> BibleBooksSession::oldTestamentBooks() const
{
    return m_bible->oldTestamentBooks();
}

QList<BookMeta> BibleBooksSession::newTestamentBooks() const
{
    return m_bible->newTestamentBooks();
}

QString BibleBooksSession::copyright() const
{
    return m_bible->index() ? m_bible->index()->copyright : QString();
}

std::optional<BibleBooksSession::Place> BibleBooksSession::lastPlace() const
{
    if (!m_profiles)
        return std::nullopt;
    const auto data = m_profiles->activeData();
    if (!data || !data->lastPosition)
        return std::nullopt;
    const ReadingPosition &position = *data->lastPosition;
    // A position whose book the current index lacks gives no place and no banner.
    const std::optional<BookMeta> book = m_bible->getBookById(position.bookId);
    if (!book)
        return std::nullopt;
    return Place{position.bookId, position.chapter, book->shortName};
}

bool BibleBooksSession::showsAccountPrompt() const
{
    if (!m_profiles || !m_auth || !m_settings)
        return false;
    const std::optional<UserProfile> &profile = m_profiles->activeProfile();
    // The prompt shows only for an active profile with no linked account, a configured auth
    // service and no earlier dismissal.
    return profile && !profile->linkedAccountId && m_auth->config().isConfigured &&
           !m_settings->accountPromptDismissed();
}

std::optional<BibleBooksSession::Place> BibleBooksSession::takeResume()
{
    if (m_resumed)
        return std::nullopt;
    std::optional<Place> place = lastPlace();
    // Only a found place uses up the resume, so a call that finds none leaves the next call free
    // to reopen.
    if (place)
        m_resumed = true;
    return place;
}

void BibleBooksSession::dismissAccountPrompt()
{
    if (m_settings)
        fireAndForget(m_settings->dismissAccountPrompt(), QStringLiteral("Account prompt not dismissed: "));
}

} // namespace ostrel
