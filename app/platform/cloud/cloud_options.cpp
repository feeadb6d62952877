/*
 * Reads the cloud settings from the build, checks them, and builds database addresses. problem()
 * gates CloudApp::start, and isAllowedCloudUrl is the scheme rule that the HTTP path also applies.
 */
#include "app/platform/cloud/cloud_options.h"

#include "app/core/build_settings.h"

#include <QHostAddress>
#include <QStringList>

namespace ostrel {

CloudOptions CloudOptions::fromBuildSettings()
{
    CloudOptions options;
    options.apiKey = QString::fromUtf8(build::firebaseApiKey);
    options.projectId = QString::fromUtf8(build::firebaseProjectId);
    options.authUrl = QUrl(QString::fromUtf8(build::firebaseAuthUrl));
    options.tokenUrl = QUrl(QString::fromUtf8(build::firebaseTokenUrl));
    options.databaseUrl = QUrl(QString::fromUtf8(build::firestoreUrl));
    return options;
}

// All missing fields are listed before any address is judged, so one message names every gap:
// "missing: API key, token address".
QString CloudOptions::problem() const
{
    QStringList missing;
    if (apiKey.isEmpty())
        missing << QStringLiteral("API key");
    if (projectId.isEmpty())
        missing << QStringLiteral("project id");
    if (authUrl.isEmpty())
        missing << QStringLiteral("authentication address");
    if (tokenUrl.isEmpty())
        missing << QStringLiteral("token address");
    if (databaseUrl.isEmpty())
        missing << QStringLiteral("database address");
    if (!missing.isEmpty())
        return QStringLiteral("missing: ") + missing.join(QStringLiteral(", "));
    for (const QUrl &url : {authUrl, tokenUrl, databaseUrl}) {
        // The user info is removed from the address shown, so no credentials end up in the
        // message.
        if (!url.isValid() || !isAllowedCloudUrl(url))
            return QStringLiteral("not an HTTPS address: ") + url.toString(QUrl::RemoveUserInfo);
    }
    return {};
}

QUrl databaseDocumentsUrl(const CloudOptions &options, const QStringList &segments, const QString &suffix)
{
    QByteArray path = options.databaseUrl.path(QUrl::FullyEncoded).toUtf8();
    while (path.endsWith('/'))
        path.chop(1);
    path += "/v1/projects/" + QUrl::toPercentEncoding(options.projectId) + "/databases/(default)/documents";
    // Percent-encoding each segment turns "/" into %2F and ":" into %3A, so a segment can neither
    // add a level nor start a custom method.
    for (const QString &segment : segments)
        path += '/' + QUrl::toPercentEncoding(segment);
    // The suffix is appended unencoded, so ":commit" stays a method name.
    path += suffix.toUtf8();
    QUrl url = options.databaseUrl;
    url.setPath(QString::fromUtf8(path), QUrl::StrictMode);
    return url;
}

bool isAllowedCloudUrl(const QUrl &url)
{
    if (url.scheme() == u"https")
        return !url.host().isEmpty();
    if (url.scheme() != u"http")
        return false;
    if (url.host() == u"localhost")
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace ostrel
