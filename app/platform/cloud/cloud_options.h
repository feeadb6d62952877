#pragma once

// Where the cloud is and which project it serves: settings of the build, all empty by
// default, which means the cloud is not configured.

#include <QString>
#include <QUrl>

namespace ostrel {

struct CloudOptions {
    QString apiKey;
    QString projectId;
    QUrl authUrl;     // the authentication service, "https://host"
    QUrl tokenUrl;    // the token service that renews ID tokens
    QUrl databaseUrl; // the document database

    static CloudOptions fromBuildSettings();

    // Empty when the options can be used; otherwise why not ("missing: API key, project id").
    QString problem() const;
};

// Only HTTPS leaves the machine; plain HTTP is allowed to loopback addresses alone (tests).
bool isAllowedCloudUrl(const QUrl &url);

} // namespace ostrel
