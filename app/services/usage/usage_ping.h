#pragma once

// Counts installations and active use without identifying anyone: each installation has a
// random id, and for the install itself and for each day, week and month (in UTC+8) in
// which the app is used it creates one small document in the cloud database, named so that
// the same period is never counted twice for one installation. It needs no sign-in; its
// failures only reach the debug log.

#include "app/platform/cloud/cloud_options.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace ostrel {

class UsageClient;

class UsagePing {
public:
    static inline const QString kInstallIdKey = QStringLiteral("usage_install_id");
    static inline const QString kSentKeyPrefix = QStringLiteral("usage_sent_");
    static inline const QString kLogPrefix = QStringLiteral("Usage ping skipped: ");
    static inline const QString kInstallIdPattern =
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    static inline const QString kCollection = QStringLiteral("usage");

    // The one shared instance: the default preferences folder and the build's cloud settings.
    static UsagePing &instance();

    // An empty folder means the preferences store's default.
    explicit UsagePing(QString storeFolder = {}, CloudOptions options = CloudOptions::fromBuildSettings());
    ~UsagePing();
    UsagePing(const UsagePing &) = delete;
    UsagePing &operator=(const UsagePing &) = delete;

    // One pass: sends each period not yet counted, one after another. Never fails; a call
    // while a pass runs does nothing.
    QCoro::Task<> record(bool signedIn);

private:
    // A pass holds what it uses itself and stops once `alive` has expired: the ping may go
    // while a pass waits on the network or the disk (an app closing).
    static QCoro::Task<> runPass(QString storeFolder, std::shared_ptr<UsageClient> client, std::weak_ptr<int> alive,
                                 bool signedIn);
    // Sends one usage document; true when the database took it or already had it.
    static QCoro::Task<bool> create(UsageClient &client, QString installId, QString value, QString period,
                                    bool signedIn);

    QString m_storeFolder;
    std::shared_ptr<UsageClient> m_client;
    bool m_busy = false;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace ostrel
