#pragma once

// The cloud back end of this run: its project and its two clients. The entry routine makes
// one with start(); when it cannot (settings missing), the app runs in offline mode.

#include "app/platform/cloud/cloud_options.h"

#include <QString>

#include <memory>

namespace ostrel {

class AuthClient;
class CloudStore;

class CloudApp {
public:
    CloudApp(QString projectId, std::unique_ptr<AuthClient> auth, std::unique_ptr<CloudStore> store);
    ~CloudApp();
    CloudApp(const CloudApp &) = delete;
    CloudApp &operator=(const CloudApp &) = delete;

    // The REST clients for the options, with the session in the system keychain. Throws
    // CloudError "not-configured" when the options cannot be used.
    static std::unique_ptr<CloudApp> start(CloudOptions options = CloudOptions::fromBuildSettings());

    const QString &projectId() const { return m_projectId; }
    AuthClient &auth() const { return *m_auth; }
    CloudStore &store() const { return *m_store; }

private:
    QString m_projectId;
    std::unique_ptr<AuthClient> m_auth;
    std::unique_ptr<CloudStore> m_store; // declared after the client whose tokens it uses
};

} // namespace ostrel
