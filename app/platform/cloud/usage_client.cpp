/*
 * Sends one POST without sign-in that creates a document from typed fields, and gives back the
 * answer's HTTP status for the caller to judge.
 */
#include "app/platform/cloud/usage_client.h"

#include "app/core/json.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/rest_values.h"

#include <QUrlQuery>

namespace ostrel {

UsageClient::UsageClient(CloudOptions options, std::shared_ptr<CloudHttp> http)
    : m_options(std::move(options))
    , m_http(http ? std::move(http) : std::make_shared<CloudHttp>())
{
}

UsageClient::~UsageClient() = default;

QCoro::Task<int> UsageClient::createDocument(QString collection, QString documentId,
                                             QList<QPair<QString, CloudValue>> fields)
{
    // The configuration is checked before any request is built.
    if (m_options.databaseUrl.isEmpty() || m_options.projectId.isEmpty())
        throw CloudError(QStringLiteral("not-configured"), QStringLiteral("The cloud database is not configured"));
    Json body = Json::object();
    body["fields"] = Json::object();
    // A name that appears twice keeps only its last value, since each assignment replaces the key.
    for (const auto &[name, value] : fields)
        body["fields"][ss(name)] = toRestValue(value);

    HttpRequest request;
    request.endpoint = QStringLiteral("usage ping");
    request.method = "POST";
    request.url = databaseDocumentsUrl(m_options, {collection});
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("documentId"), QString::fromLatin1(QUrl::toPercentEncoding(documentId)));
    request.url.setQuery(query);
    request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    request.body = json::dump(body);
    // No deadline is set here.
    const HttpResponse response = co_await m_http->send(request, Deadline::never());
    // Only a failure to get an answer throws; any status, 403 or 500 included, is returned as the
    // result.
    if (response.failure != HttpResponse::Failure::none)
        throw CloudError(QStringLiteral("unavailable"), response.errorText);
    co_return response.status;
}

} // namespace ostrel
