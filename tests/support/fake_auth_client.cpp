/*
 * Stands in for the cloud auth client in memory. It keeps accounts by uid with their passwords,
 * plus at most one current user. Every operation first goes through enter, which records the call
 * and may hold at a closed gate for that operation. enter then waits a set delay or one event-loop
 * turn and rethrows the next failure queued for that operation. A user change is announced through
 * becomeCurrent, which emits authStateChanged only when the current uid differs.
 */
#include "tests/support/fake_auth_client.h"

#include "app/core/async.h"
#include "app/core/clock.h"

namespace ostrel::test {

namespace {

// This error is thrown by requireUser whenever an operation needs a signed-in user and none is
// current.
AuthError noUser()
{
    return AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in"));
}

// A user counts as anonymous exactly when no email is given, and only users with an email get the
// password provider.
CloudUser makeUser(const QString &uid, const std::optional<QString> &email)
{
    CloudUser user;
    user.uid = uid;
    user.email = email;
    user.isAnonymous = !email;
    if (email)
        user.providerIds = QStringList{QStringLiteral("password")};
    return user;
}

} // namespace

// Closing an already closed gate keeps its existing completion, so calls held earlier and later
// wait on the same one.
void FakeAuthClient::closeGate(Op op)
{
    if (!m_gates.contains(op))
        m_gates.insert(op, Completion<bool>());
}

void FakeAuthClient::openGate(Op op)
{
    // Erasing the gate lets later calls of this operation pass straight through.
    if (auto gate = m_gates.find(op); gate != m_gates.end()) {
        gate->complete(true); // the held calls go on, on a later turn
        m_gates.erase(gate);
    }
}

QCoro::Task<> FakeAuthClient::enter(Op op, QString call)
{
    // The call is recorded before any wait or failure, so the call list also shows held and
    // failing calls.
    m_calls.append(call);
    if (auto gate = m_gates.constFind(op); gate != m_gates.constEnd()) {
        // A copy is awaited because openGate erases the map entry while calls are still held on
        // it.
        const Completion<bool> open = *gate;
        co_await open;
    }
    // With no delay the call still yields one turn, so a fake result never arrives before its
    // caller resumes.
    if (m_delay.count() > 0)
        co_await Clock::instance().sleepFor(m_delay);
    else
        co_await nextTurn();
    // operator[] gives an empty list for operations with nothing queued; queued failures are used
    // up one per call, oldest first.
    QList<std::exception_ptr> &queued = m_failures[op];
    if (!queued.isEmpty())
        std::rethrow_exception(queued.takeFirst());
}

QString FakeAuthClient::newUid()
{
    // Each new user takes the next counter value, so two sign-ups get consecutive uids such as
    // uid-4 then uid-5.
    return QStringLiteral("uid-%1").arg(m_nextUid++);
}

CloudUser FakeAuthClient::addAccount(const QString &email, const QString &password)
{
    const CloudUser user = makeUser(newUid(), email);
    remember(user, password);
    return user;
}

bool FakeAuthClient::hasAccount(const QString &uid) const
{
    return m_accounts.contains(uid);
}

void FakeAuthClient::remember(const CloudUser &user, const QString &password)
{
    Account account;
    account.password = password;
    account.user = user;
    m_accounts.insert(user.uid, account);
}

CloudUser FakeAuthClient::storedUser(const CloudUser &user) const
{
    const auto found = m_accounts.constFind(user.uid);
    // A uid no longer stored, for example after deleteUser, falls back to the user passed in.
    return found == m_accounts.cend() ? user : found->user;
}

void FakeAuthClient::becomeCurrent(std::optional<CloudUser> user)
{
    // No user compares as an empty uid, so nobody-to-nobody or a same-uid update emits nothing.
    const bool otherUser = (m_current ? m_current->uid : QString()) != (user ? user->uid : QString());
    m_current = std::move(user);
    if (otherUser)
        emit authStateChanged();
}

void FakeAuthClient::setCurrentUser(std::optional<CloudUser> user)
{
    // An unknown user is remembered with an empty password, so reloadUser and updateDisplayName
    // find its account later.
    if (user && !m_accounts.contains(user->uid))
        remember(*user, QString());
    becomeCurrent(std::move(user));
}

const CloudUser &FakeAuthClient::requireUser() const
{
    if (!m_current)
        throw noUser();
    return *m_current;
}

QCoro::Task<> FakeAuthClient::restoreSession()
{
    co_await enter(Op::restoreSession, QStringLiteral("restoreSession"));
    // The stored session is restored only when no user is current yet.
    if (m_stored && !m_current)
        setCurrentUser(m_stored);
}

QCoro::Task<CloudUser> FakeAuthClient::signInAnonymously()
{
    co_await enter(Op::signInAnonymously, QStringLiteral("signInAnonymously"));
    const CloudUser user = makeUser(newUid(), std::nullopt);
    remember(user, QString());
    becomeCurrent(user);
    co_return user;
}

QCoro::Task<CloudUser> FakeAuthClient::createUserWithEmailAndPassword(QString email, QString password)
{
    co_await enter(Op::createUser, QStringLiteral("createUser ") + email);
    for (const Account &account : std::as_const(m_accounts)) {
        if (account.user.email == email)
            throw AuthError(QStringLiteral("email-already-in-use"), QStringLiteral("EMAIL_EXISTS"));
    }
    const CloudUser user = addAccount(email, password);
    becomeCurrent(user);
    co_return user;
}

QCoro::Task<CloudUser> FakeAuthClient::linkWithEmailAndPassword(QString email, QString password)
{
    co_await enter(Op::linkEmail, QStringLiteral("linkEmail ") + email);
    CloudUser user = requireUser();
    // The current user's own account is checked too, so linking an email it already has also
    // fails.
    for (const Account &account : std::as_const(m_accounts)) {
        if (account.user.email == email)
            throw AuthError(QStringLiteral("email-already-in-use"), QStringLiteral("EMAIL_EXISTS"));
    }
    user.email = email;
    user.isAnonymous = false;
    user.providerIds = {QStringLiteral("password")};
    remember(user, password);
    m_current = user; // same uid: no sign-in state change
    co_return user;
}

QCoro::Task<CloudUser> FakeAuthClient::signInWithEmailAndPassword(QString email, QString password)
{
    co_await enter(Op::signInEmail, QStringLiteral("signInEmail ") + email);
    for (const Account &account : std::as_const(m_accounts)) {
        // Both email and password must match one account; anything else ends in
        // invalid-credential.
        if (account.user.email == email && account.password == password) {
            becomeCurrent(account.user);
            co_return account.user;
        }
    }
    throw AuthError(QStringLiteral("invalid-credential"), QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
}

QCoro::Task<CloudUser> FakeAuthClient::reloadUser()
{
    co_await enter(Op::reloadUser, QStringLiteral("reloadUser"));
    // The stored copy is returned, so changes saved through remember or updateDisplayName show up
    // on reload.
    co_return storedUser(requireUser());
}

QCoro::Task<> FakeAuthClient::updateDisplayName(QString displayName)
{
    co_await enter(Op::updateDisplayName, QStringLiteral("updateDisplayName ") + displayName);
    CloudUser user = requireUser();
    user.displayName = displayName;
    // operator[] adds an account entry if the uid was not stored.
    m_accounts[user.uid].user = user;
    m_current = user;
}

QCoro::Task<> FakeAuthClient::sendPasswordResetEmail(QString email)
{
    co_await enter(Op::sendPasswordReset, QStringLiteral("sendPasswordReset ") + email);
    m_resetMails.append(email);
}

QCoro::Task<> FakeAuthClient::deleteUser()
{
    // Built before the co_await: g++ 12 destroys the temporaries of a conditional inside
    // a co_await expression twice.
    const QString call = QStringLiteral("deleteUser ") + (m_current ? m_current->uid : QString());
    co_await enter(Op::deleteUser, call);
    const CloudUser user = requireUser();
    // The account is removed before clearing the current user; the uid change then emits
    // authStateChanged.
    m_accounts.remove(user.uid);
    becomeCurrent(std::nullopt);
}

QCoro::Task<QString> FakeAuthClient::idToken(bool forceRefresh)
{
    co_await enter(Op::idToken, QStringLiteral("idToken"));
    const CloudUser user = requireUser();
    // The counter is shared by all users and grows only on a forced refresh or from 0: starting at
    // 0, two idToken(false) calls both give token-<uid>-1, then idToken(true) gives token-<uid>-2.
    if (forceRefresh || m_tokens == 0)
        ++m_tokens;
    co_return QStringLiteral("token-%1-%2").arg(user.uid).arg(m_tokens);
}

} // namespace ostrel::test
