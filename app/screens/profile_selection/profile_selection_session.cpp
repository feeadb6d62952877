/*
 * Keeps the profile chooser's form state, relays the profile and auth services' changes as
 * `profilesChanged`, and runs selecting and creating as coroutines. Each setter emits `changed`
 * only when its value really differs, so a repeated value causes no signal. Both coroutines copy
 * the service pointer and the `onSelected` callback into locals before their first suspension and
 * test an `Alive` guard after each await, so once the session is destroyed they return without
 * touching it. Creating sets a running flag before its first await and clears it only after the
 * new profile has also been selected.
 */
#include "app/screens/profile_selection/profile_selection_session.h"

#include "app/models/avatar_look.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

ProfileSelectionSession::ProfileSelectionSession(ProfileService *profiles, AuthService *auth,
                                                 std::function<void()> onSelected, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_auth(auth), m_onSelected(std::move(onSelected)),
      m_chosenColor(kDefaultAvatarColor)
{
    // Profile changes and auth changes both end up as `profilesChanged`; auth is only wired when a
    // service was given.
    connect(m_profiles, &ProfileService::changed, this, &ProfileSelectionSession::profilesChanged);
    if (m_auth)
        connect(m_auth, &AuthService::changed, this, &ProfileSelectionSession::profilesChanged);
}

const QStringList &ProfileSelectionSession::palette()
{
    return ProfileService::kAvatarColors;
}

QStringList ProfileSelectionSession::menuEntries(const UserProfile &profile, bool cloudConfigured)
{
    // Edit always comes first and delete always last; link sits between them only for an unlinked
    // profile with the cloud configured, so a linked profile gets just ["edit", "delete"].
    QStringList entries{kEdit};
    if (!profile.linkedAccountId && cloudConfigured)
        entries << kLink;
    entries << kDelete;
    return entries;
}

std::optional<UserProfile> ProfileSelectionSession::renamed(const UserProfile &profile, const QString &name)
{
    // " Ana " gives a copy named "Ana"; a name of only spaces gives no profile at all.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return profile.copyWith({.name = trimmed});
}

QList<UserProfile> ProfileSelectionSession::profiles() const
{
    return m_profiles->profiles();
}

bool ProfileSelectionSession::isCloudConfigured() const
{
    // A null auth service counts as not configured.
    return m_auth && m_auth->config().isConfigured;
}

void ProfileSelectionSession::openCreateForm()
{
    if (m_showsCreateForm)
        return;
    m_showsCreateForm = true;
    emit changed();
}

void ProfileSelectionSession::closeCreateForm()
{
    // Returns early only when the form is already closed and the name is empty; a leftover name
    // with the form closed is still cleared and announced.
    if (!m_showsCreateForm && m_name.isEmpty())
        return;
    m_showsCreateForm = false;
    m_name.clear();
    emit changed();
}

void ProfileSelectionSession::chooseColor(const QString &color)
{
    if (color == m_chosenColor)
        return;
    m_chosenColor = color;
    emit changed();
}

void ProfileSelectionSession::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

bool ProfileSelectionSession::canCreate() const
{
    // A name of only whitespace counts as blank, so "   " keeps the button disabled.
    return !m_creating && !m_name.trimmed().isEmpty();
}

QCoro::Task<> ProfileSelectionSession::selectProfile(QString id)
{
    // Copied to locals before the await, so nothing after it reads members of a session that may
    // be gone.
    ProfileService *profiles = m_profiles;
    const std::function<void()> onSelected = m_onSelected;
    const Alive alive(this);
    auto select = profiles->selectProfile(id);
    co_await select;
    if (alive && onSelected)
        onSelected();
}

QCoro::Task<> ProfileSelectionSession::createProfile()
{
    // A second press while the first create runs would make a second profile.
    if (!canCreate())
        co_return;
    // Name and colour are fixed here, so typing or picking a colour during the create does not
    // change the profile being made.
    const QString name = m_name.trimmed();
    const QString color = m_chosenColor;
    ProfileService *profiles = m_profiles;
    const std::function<void()> onSelected = m_onSelected;
    const Alive alive(this);
    // Set before the first await, so a second call arriving meanwhile fails `canCreate` and
    // returns.
    m_creating = true;
    emit changed();

    auto create = profiles->createProfile(name, color);
    const CreateResult created = co_await create;
    // If the session died while creating, the new profile is not selected and nothing more runs.
    if (!alive)
        co_return;
    auto select = profiles->selectProfile(created.profile.id);
    co_await select;
    if (!alive)
        co_return;
    // The flag is cleared only after the select finishes, so the button stays disabled across both
    // awaits.
    m_creating = false;
    emit changed();
    if (onSelected)
        onSelected();
}

} // namespace ostrel
