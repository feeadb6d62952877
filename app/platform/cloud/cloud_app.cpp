/*
 * Builds the cloud back end from options. start() checks the options first, then wires one shared
 * HTTP path, a keychain-backed session store, the authentication client and the database client.
 * It then hands ownership of both clients to a CloudApp.
 */
#include "app/platform/cloud/cloud_app.h"

#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/keychain_session_store.h"
#include "app/platform/cloud/rest_auth_client.h"
#include "app/platform/cloud/rest_cloud_store.h"

namespace ostrel {

CloudApp::CloudApp(QString projectId, std::unique_ptr<AuthClient> auth, std::unique_ptr<CloudStore> store)
    : m_projectId(std::move(projectId))
    , m_auth(std::move(auth))
    , m_store(std::move(store))
{
}

CloudApp::~CloudApp() = default;

std::unique_ptr<CloudApp> CloudApp::start(CloudOptions options)
{
    // An empty text means the options are usable; any other text says why not, and no client is
    // created.
    const QString problem = options.problem();
    if (!problem.isEmpty())
        throw CloudError(QStringLiteral("not-configured"), QStringLiteral("Cloud settings of the build: ") + problem);
    auto http = std::make_shared<CloudHttp>();
    auto sessions = std::make_unique<KeychainSessionStore>(QStringLiteral("Ostrel"),
                                                           QStringLiteral("cloud-session:") + options.projectId);
    auto auth = std::make_unique<RestAuthClient>(options, http, std::move(sessions));
    // The store keeps a raw pointer to the auth client for its tokens. CloudApp declares the store
    // after the auth client, so the store is destroyed first.
    auto store = std::make_unique<RestCloudStore>(options, http, auth.get());
    return std::make_unique<CloudApp>(options.projectId, std::move(auth), std::move(store));
}

} // namespace ostrel
