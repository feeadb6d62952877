#pragma once

// Keeps the active profile's reading data in step with the signed-in user's data in the
// cloud database. The cloud holds one data set per user (anonymous users included), not
// per profile: whichever profile is active is merged with it.
//
// A restore pulls the user's data, merges it into the active profile and pushes the profile
// back. Restores run one after another in call order; one runs when a user signs in, when
// the active profile or user differs from the last restore, and every 300 seconds. Other
// local changes are pushed 2 seconds after the last one. Local changes are ignored while a
// restore or a push runs: they go out with the next one.
//
// The first push for a user and profile sends the whole profile, and so does the push after
// a link, after a push that failed and after data merged in from elsewhere. Every other push
// sends only what the cloud does not hold yet, as far as acknowledged pushes and the last
// pull tell (PushBaseline): a change writes its own records, and a restore writes what
// differs between the merged profile and what it read.
//
// Nothing here throws to its caller: every operation ends in a result with a message, and
// a failure leaves the local data as it was.

#include "app/core/serial_queue.h"
#include "app/core/timestamp.h"
#include "app/services/cloud/push_baseline.h"
#include "app/services/cloud/sync_result.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace ostrel {

class AuthClient;
class ClockTimer;
class CloudApp;
class CloudStore;
class ProfileService;

class FirestoreSyncService : public QObject {
    Q_OBJECT
public:
    static inline const QString kNotAvailable = QStringLiteral("Firestore not available");
    static inline const QString kNotAuthenticated = QStringLiteral("Not authenticated");
    static inline const QString kAlreadyRunning = QStringLiteral("Sync already running");
    static inline const QString kNoActiveProfileData = QStringLiteral("No active profile data");
    static inline const QString kNoActiveProfile = QStringLiteral("No active profile");
    static inline const QString kSynced = QStringLiteral("Synced successfully");
    static inline const QString kPulled = QStringLiteral("Pulled from cloud");

    static constexpr std::chrono::seconds kRestoreInterval{300};
    static constexpr std::chrono::seconds kPushDelay{2};

    // `cloud` is the cloud back end of this run, none in offline mode. Both must outlive the
    // service.
    FirestoreSyncService(ProfileService *profiles, CloudApp *cloud, QObject *parent = nullptr);
    ~FirestoreSyncService() override;

    const SyncState &syncState() const { return m_state; }
    bool isAvailable() const { return m_available; }
    // While a restore is queued or runs, or a push runs.
    bool isBusy() const { return m_restores.busy() || m_syncing; }

    // Starts watching the sign-in state and the profile service; with a user signed in,
    // starts the periodic restore and a first restore. Never fails.
    QCoro::Task<> initialize();
    // Whether a user (anonymous or not) is signed in.
    bool isAuthenticated() const;
    QCoro::Task<SyncResult> restoreForActiveProfile(bool force = false);
    QCoro::Task<SyncResult> pullFromCloud();
    QCoro::Task<SyncResult> syncToCloud();
    // Links the active profile to the signed-in account, then restores it.
    QCoro::Task<LinkResult> linkLocalProfile();
    // Stops listening and both timers.
    void dispose();

signals:
    void changed();

private:
    void onAuthStateChanged();
    void onLocalDataChanged();
    void startAutoSync();
    void stopAutoSync();
    // The signed-in user's id, ":" and the active profile's id; none without either.
    std::optional<QString> profileKey() const;
    // Starts without waiting; a failed result is logged.
    void startRestore(bool force);
    void startPush();
    QCoro::Task<SyncResult> restoreOnce(bool force);
    // Throw on failure.
    QCoro::Task<> pull();
    QCoro::Task<> push();
    void fail(const QString &message);

    ProfileService *m_profiles;
    CloudApp *m_cloud;
    CloudStore *m_store = nullptr;
    AuthClient *m_auth = nullptr;
    SyncState m_state;
    QList<QMetaObject::Connection> m_connections;
    ClockTimer *m_restoreTimer = nullptr;
    ClockTimer *m_pushTimer = nullptr;
    bool m_available = false;
    bool m_restoring = false;
    bool m_syncing = false;
    SerialQueue m_restores;
    std::optional<QString> m_lastRestoredKey;
    PushBaseline m_baseline;
    bool m_applyingPull = false;
};

} // namespace ostrel
