/*
 * Keeps the active profile's data and the signed-in user's cloud data in step. initialize takes
 * the store and auth client from the cloud back end, creates a repeating restore timer and a
 * single-shot push timer, and connects the profile and auth signals. Restores run one at a time
 * through a serial queue: each pulls, merges the cloud into the local data through ProfileService,
 * then pushes. Local edits arm the push timer once their user and profile key has been restored.
 * m_baseline records what the cloud is known to hold, so a push can send only what differs; its
 * generation detects forgets during awaits, and any failure or outside merge forgets it. After
 * each await, an Alive guard checks that the service still exists before touching members.
 */
#include "app/services/cloud/firestore_sync_service.h"

#include "app/core/async.h"
#include "app/core/clock.h"
#include "app/core/debug_log.h"
#include "app/platform/cloud/auth_client.h"
#include "app/platform/cloud/cloud_app.h"
#include "app/platform/cloud/cloud_store.h"
#include "app/services/cloud/account_document.h"
#include "app/services/cloud/cloud_merge.h"
#include "app/services/cloud/cloud_snapshot_reader.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/cloud/push_batches.h"
#include "app/services/cloud/push_steps.h"
#include "app/services/cloud/user_cloud_layout.h"
#include "app/services/cloud/waiting_for_network.h"
#include "app/widget_tree/alive.h"

#include <stdexcept>

namespace ostrel {

namespace {

const QString kDefaultDisplayName = QStringLiteral("Reader");

// A failure whose text is the result's message.
std::runtime_error failureOf(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

// Started without waiting; only a failure is worth a log line.
QCoro::Task<> logFailedResult(QCoro::Task<SyncResult> task)
{
    const SyncResult result = co_await task;
    if (!result.success)
        debugLog(QStringLiteral("Cloud sync failed: ") + result.message.value_or(QString()));
}

} // namespace

FirestoreSyncService::FirestoreSyncService(ProfileService *profiles, CloudApp *cloud, QObject *parent)
    : QObject(parent)
    , m_profiles(profiles)
    , m_cloud(cloud)
{
}

FirestoreSyncService::~FirestoreSyncService() = default;

bool FirestoreSyncService::isAuthenticated() const
{
    // False until initialize has set m_auth, and false whenever the auth client reports no current
    // user.
    return m_auth && m_auth->currentUser().has_value();
}

QCoro::Task<> FirestoreSyncService::initialize()
{
    try {
        if (!m_cloud)
            throw std::runtime_error("the cloud back end did not start");
        // The REST client keeps no local cache, so there is no persistence to switch on:
        // every push sends the whole profile again instead.
        m_store = &m_cloud->store();
        m_auth = &m_cloud->auth();
        // The timers and their timeout connections are made only once, so a repeated initialize
        // cannot stack a second restore or push per timeout.
        if (!m_restoreTimer) {
            m_restoreTimer = Clock::instance().createTimer(this);
            connect(m_restoreTimer, &ClockTimer::timeout, this, [this] { startRestore(true); });
            m_pushTimer = Clock::instance().createTimer(this);
            m_pushTimer->setSingleShot(true);
            connect(m_pushTimer, &ClockTimer::timeout, this, [this] { startPush(); });
        }
        // dispose drops the connections of any earlier initialize and stops both timers before the
        // new connections are made, so each signal ends up with exactly one connection.
        dispose();
        m_connections << connect(m_profiles, &ProfileService::changed, this, &FirestoreSyncService::onLocalDataChanged)
                      << connect(m_profiles, &ProfileService::mergedDataApplied, this, [this] {
                             // Data merged in by someone else: what the cloud holds of it is unknown.
                             if (!m_applyingPull)
                                 m_baseline.forget();
                         })
                      << connect(m_auth, &AuthClient::authStateChanged, this, &FirestoreSyncService::onAuthStateChanged);
        m_available = true;
        // A user already signed in at this point gets the same start as onAuthStateChanged gives:
        // auto sync and one unforced restore.
        if (isAuthenticated()) {
            startAutoSync();
            startRestore(false);
        }
        debugLog(QStringLiteral("FirestoreSyncService initialized successfully"));
    } catch (const std::exception &e) {
        // With m_available false, pulls, pushes and links answer kNotAvailable and restores answer
        // kNotAuthenticated.
        m_available = false;
        debugLog(QStringLiteral("FirestoreSyncService initialization failed: ") + QString::fromUtf8(e.what()));
    }
    emit changed();
    co_return;
}

void FirestoreSyncService::dispose()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    stopAutoSync();
}

void FirestoreSyncService::onAuthStateChanged()
{
    // A sign-in, sign-out or user switch invalidates both the restored key and the baseline, so
    // the next restore pulls again and the next push sends everything.
    m_lastRestoredKey.reset();
    m_baseline.forget();
    if (isAuthenticated()) {
        startAutoSync();
        startRestore(false);
    } else {
        stopAutoSync();
    }
    emit changed();
}

void FirestoreSyncService::startAutoSync()
{
    // The restore timer repeats; each timeout forces a restore, so the cloud is pulled every
    // kRestoreInterval even when the key was already restored.
    m_restoreTimer->start(kRestoreInterval);
}

void FirestoreSyncService::stopAutoSync()
{
    if (m_restoreTimer)
        m_restoreTimer->stop();
    if (m_pushTimer)
        m_pushTimer->stop();
}

// Notifications caused by a restore or a push are ignored through m_restoring and m_syncing.
// Restarting the single-shot push timer coalesces a burst of edits within kPushDelay into one
// push. A key not yet restored gets a restore first, which ends with a push of its own.
void FirestoreSyncService::onLocalDataChanged()
{
    if (m_restoring || m_syncing || !isAuthenticated())
        return;
    const std::optional<QString> key = profileKey();
    if (!key)
        return;
    if (key == m_lastRestoredKey)
        m_pushTimer->start(kPushDelay);
    else
        startRestore(false);
}

std::optional<QString> FirestoreSyncService::profileKey() const
{
    const std::optional<CloudUser> user = m_auth ? m_auth->currentUser() : std::nullopt;
    const std::optional<UserProfile> &profile = m_profiles->activeProfile();
    if (!user || !profile)
        return std::nullopt;
    // For example, uid "u1" with profile "p2" gives "u1:p2", so switching either the user or the
    // profile changes the key.
    return user->uid + u':' + profile->id;
}

void FirestoreSyncService::startRestore(bool force)
{
    fireAndForget(logFailedResult(restoreForActiveProfile(force)), QStringLiteral("Cloud sync failed: "));
}

void FirestoreSyncService::startPush()
{
    fireAndForget(logFailedResult(syncToCloud()), QStringLiteral("Cloud sync failed: "));
}

QCoro::Task<SyncResult> FirestoreSyncService::restoreForActiveProfile(bool force)
{
    // One at a time in call order; a failed restore ends its turn like any other.
    const Alive alive(this);
    const SerialQueue::Turn turn = m_restores.join();
    const Completion<bool> ready = turn.ready();
    co_await ready;
    // The service may have been destroyed while this restore waited for its turn in the queue.
    if (!alive)
        co_return SyncResult::failure(kNotAvailable);
    co_return co_await restoreOnce(force);
}

QCoro::Task<SyncResult> FirestoreSyncService::restoreOnce(bool force)
{
    if (!m_available || !isAuthenticated())
        co_return SyncResult::failure(kNotAuthenticated);
    if (!m_profiles->activeData())
        co_return SyncResult::failure(kNoActiveProfileData);
    const std::optional<QString> key = profileKey();
    // An unforced restore of the key already restored succeeds without any network call; only the
    // timer and linking force one.
    if (!force && key == m_lastRestoredKey)
        co_return SyncResult::ok();

    const Alive alive(this);
    // m_restoring stays set across both the pull and the push, so the merge's change notifications
    // neither arm the push timer nor start another restore.
    m_restoring = true;
    const SyncResult pulled = co_await pullFromCloud();
    if (!alive)
        co_return pulled;
    if (!pulled.success) {
        m_restoring = false;
        co_return pulled;
    }
    // Set before the push, so the changes the push's own notifications stand for count as
    // restored.
    m_lastRestoredKey = key;
    // Pushing right after the pull sends the merged result, including local-only additions, back
    // to the cloud.
    const SyncResult pushed = co_await syncToCloud();
    if (alive)
        m_restoring = false;
    co_return pushed;
}

void FirestoreSyncService::fail(const QString &message)
{
    // Only the message changes, so the time of the last successful pull or push is kept alongside
    // the new error.
    m_state.message = message;
    emit changed();
}

QCoro::Task<SyncResult> FirestoreSyncService::pullFromCloud()
{
    if (!m_available)
        co_return SyncResult::failure(kNotAvailable);
    if (!isAuthenticated())
        co_return SyncResult::failure(kNotAuthenticated);
    emit changed();
    const Alive alive(this);
    QString error;
    try {
        co_await pull();
        if (!alive)
            co_return SyncResult::failure(kNotAvailable);
        // The whole state is replaced, which clears any earlier failure message.
        m_state = SyncState{kPulled, Clock::instance().now()};
        emit changed();
        co_return SyncResult::ok();
    } catch (...) {
        error = errorText(std::current_exception());
    }
    if (alive)
        fail(error);
    co_return SyncResult::failure(error);
}

QCoro::Task<> FirestoreSyncService::pull()
{
    if (!m_profiles->activeData())
        throw failureOf(kNoActiveProfileData);
    const QString uid = m_auth->currentUser()->uid;
    const std::optional<QString> key = profileKey();
    // The generation is captured before any await, so the baseline is taken below only if nothing
    // forgot or restarted it meanwhile.
    const quint64 baselineGeneration = m_baseline.generation();
    const Alive alive(this);
    const UserCloudLayout layout(uid);
    const QStringList names{cloudcollection::bookmarks, cloudcollection::underlines, cloudcollection::memos,
                            cloudcollection::notes,     cloudcollection::deletions,  cloudcollection::readingMarks};
    // All six reads at once; every one is awaited, so none outlives the pull.
    std::vector<QCoro::Task<QList<CloudDocument>>> reads;
    for (const QString &name : names)
        reads.push_back(readCollectionWithinLimit(*m_store, layout.collection(name)));
    std::vector<QList<CloudDocument>> documents(reads.size());
    std::exception_ptr firstError;
    // Each read is awaited even after one has failed, and only the first error is rethrown, so a
    // failed pull applies nothing to the profile.
    for (size_t i = 0; i < reads.size(); ++i) {
        try {
            documents[i] = co_await reads[i];
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (!alive)
        co_return; // gone with its app: the reads end with nothing applied
    if (firstError)
        std::rethrow_exception(firstError);

    CloudCollections collections;
    // The indexes follow the order of names above.
    collections.bookmarks = std::move(documents[0]);
    collections.underlines = std::move(documents[1]);
    collections.memos = std::move(documents[2]);
    collections.notes = std::move(documents[3]);
    collections.deletions = std::move(documents[4]);
    collections.readingMarks = std::move(documents[5]);
    const CloudSnapshot snapshot = readCloudSnapshot(collections);
    // Merged into the data as it stands now, so changes made during the reads are kept.
    if (const std::shared_ptr<const ProfileData> current = m_profiles->activeData()) {
        ProfileData merged = mergeCloudIntoLocal(snapshot, *current);
        // The service tells of the merge as the call starts.
        m_applyingPull = true;
        auto apply = m_profiles->applyMergedData(std::move(merged));
        m_applyingPull = false;
        co_await apply;
        if (!alive)
            co_return;
    }
    // What the reads found is what the cloud holds: the next push sends only what differs.
    if (key && m_baseline.isFor(*key) && m_baseline.generation() == baselineGeneration && profileKey() == key) {
        if (const std::shared_ptr<const ProfileData> now = m_profiles->activeData())
            m_baseline.takePulled(collections, buildPushSteps(uid, *now));
    }
}

QCoro::Task<SyncResult> FirestoreSyncService::syncToCloud()
{
    if (!m_available)
        co_return SyncResult::failure(kNotAvailable);
    if (!isAuthenticated())
        co_return SyncResult::failure(kNotAuthenticated);
    // A second push is refused rather than queued, so a restore whose push meets a running one
    // reports kAlreadyRunning.
    if (m_syncing)
        co_return SyncResult::failure(kAlreadyRunning);
    m_syncing = true;
    emit changed();
    const Alive alive(this);
    QString error;
    try {
        co_await push();
        if (!alive)
            co_return SyncResult::failure(kNotAvailable);
        m_state = SyncState{kSynced, Clock::instance().now()};
        m_syncing = false;
        emit changed();
        co_return SyncResult::ok();
    } catch (...) {
        error = errorText(std::current_exception());
    }
    if (!alive)
        co_return SyncResult::failure(error);
    m_syncing = false;
    fail(error);
    co_return SyncResult::failure(error);
}

QCoro::Task<> FirestoreSyncService::push()
{
    const std::shared_ptr<const ProfileData> data = m_profiles->activeData();
    if (!data)
        throw failureOf(kNoActiveProfileData);
    // syncToCloud checked authentication just before calling, so a current user is present here.
    const CloudUser user = *m_auth->currentUser();
    const std::optional<UserProfile> &profile = m_profiles->activeProfile();
    // The account document carries the active profile's name, or "Reader" when no profile is
    // active.
    const QString displayName = profile ? profile->name : kDefaultDisplayName;
    const std::optional<QString> key = profileKey();
    const Alive alive(this);
    try {
        co_await writeAccountDocument(*m_store, user, displayName, std::nullopt);
        if (!alive)
            co_return;

        // Without a baseline for this key the push is full: start claims the baseline for the key
        // and buildPushSteps receives nullptr, so every step is sent. With one, steps the cloud is
        // known to hold can be skipped.
        const bool full = !key || !m_baseline.isFor(*key);
        if (full && key)
            m_baseline.start(*key);
        const quint64 generation = m_baseline.generation();
        const QList<PushStep> steps = buildPushSteps(user.uid, *data, full ? nullptr : &m_baseline);
        // Each commit groups some writes, and commit.steps gives the indexes into steps of the
        // steps those writes carry.
        const QList<PushCommit> commits = planPushCommits(steps);
        // One at a time: a batch that fails stops the push, and the next push sends it all again.
        for (const PushCommit &commit : commits) {
            auto write = m_store->commit(commit.writes);
            co_await awaitServerAck(std::move(write));
            if (!alive)
                co_return; // gone with its app: the rest is sent by the next run
            // Steps are acknowledged only while the baseline keeps the generation this push
            // started with, so a forget or restart during the wait is not undone by late
            // acknowledgements.
            if (key && m_baseline.generation() == generation) {
                for (const qsizetype index : commit.steps)
                    m_baseline.acknowledge(steps[index]);
            }
        }
    } catch (...) {
        // What reached the cloud of a failed push is not known for sure.
        if (alive)
            m_baseline.forget();
        // Rethrown so syncToCloud records the error in the state and the result.
        throw;
    }
}

QCoro::Task<LinkResult> FirestoreSyncService::linkLocalProfile()
{
    if (!m_available)
        co_return LinkResult::failure(kNotAvailable);
    if (!isAuthenticated())
        co_return LinkResult::failure(kNotAuthenticated);
    const std::optional<UserProfile> profile = m_profiles->activeProfile();
    if (!profile)
        co_return LinkResult::failure(kNoActiveProfile);
    const Alive alive(this);
    QString error;
    try {
        const CloudUser user = *m_auth->currentUser();
        // Unlike a push, the account document is written here with the profile's id as well.
        co_await writeAccountDocument(*m_store, user, profile->name, profile->id);
        if (!alive)
            co_return LinkResult::failure(kNotAvailable);
        const UserProfile linked = profile->copyWith(
            {.linkedAccountId = user.uid, .linkedAccountEmail = user.email, .linkedAt = Clock::instance().now()});
        co_await m_profiles->updateProfile(linked);
        if (!alive)
            co_return LinkResult::failure(kNotAvailable);
        // Clearing the restored key and the baseline makes the forced restore pull afresh and push
        // the whole profile under the new link.
        m_lastRestoredKey.reset();
        m_baseline.forget();
        const SyncResult restored = co_await restoreForActiveProfile(true);
        co_return restored.success ? LinkResult::ok() : LinkResult::failure(restored.message.value_or(QString()));
    } catch (...) {
        error = errorText(std::current_exception());
    }
    // The catch covers failures of the account write and the profile update; a failed restore
    // arrives through its result instead.
    co_return LinkResult::failure(error);
}

} // namespace ostrel
