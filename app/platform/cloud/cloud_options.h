#pragma once

// Where the cloud is and which project it serves: settings of the build, all empty by
// default, which means the cloud is not configured.

#include <QString>
#include <QStringList>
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

// The address of a document or collection of the options' database (segments such as
// {"users", "u1"}), with an optional custom method (":commit") after it. Each segment is
// encoded on its own: ids hold ':' (reading marks) and a path must never be read as a
// custom method or climb out of its collection.
QUrl databaseDocumentsUrl(const CloudOptions &options, const QStringList &segments, const QString &suffix = {});

// Only HTTPS leaves the machine; plain HTTP is allowed to loopback addresses alone (tests).
bool isAllowedCloudUrl(const QUrl &url);

} // namespace ostrel
