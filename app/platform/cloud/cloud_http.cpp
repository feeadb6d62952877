#include "app/platform/cloud/cloud_http.h"

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/platform/cloud/cloud_options.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace ostrel {

CloudHttp::CloudHttp(std::chrono::milliseconds timeLimit)
    : m_network(std::make_unique<QNetworkAccessManager>())
    , m_timeLimit(timeLimit)
{
}

CloudHttp::~CloudHttp() = default;

QCoro::Task<HttpResponse> CloudHttp::send(HttpRequest request, Deadline deadline)
{
    HttpResponse response;
    if (!isAllowedCloudUrl(request.url)) {
        response.failure = HttpResponse::Failure::refused;
        response.errorText = QStringLiteral("Refused to send a cloud request to a non-HTTPS address");
        co_return response;
    }
    if (deadline.hasPassed()) {
        response.failure = HttpResponse::Failure::timedOut;
        response.errorText = QStringLiteral("The deadline passed before the request was sent");
        co_return response;
    }

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    QNetworkReply *reply = m_network->sendCustomRequest(networkRequest, request.method, request.body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *r) { r->deleteLater(); });

    bool timedOut = false;
    std::unique_ptr<ClockTimer> timer(Clock::instance().createTimer(nullptr));
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &ClockTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    timer->start(deadline.remaining(m_timeLimit));

    co_await reply;
    timer->stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        response.failure = HttpResponse::Failure::timedOut;
        response.errorText = QStringLiteral("The request timed out");
    } else if (!status.isValid()) {
        response.failure = HttpResponse::Failure::network;
        response.errorText = reply->errorString();
    } else {
        response.status = status.toInt();
        response.body = reply->readAll();
    }
    co_return response;
}

std::optional<ServerError> serverErrorOf(const QByteArray &body)
{
    try {
        PlainJson doc = json::parsePlain(body);
        // Some endpoints wrap the error in an array of one.
        if (doc.is_array() && doc.size() == 1)
            doc = doc[0];
        if (!doc.is_object())
            return std::nullopt;
        const PlainJson *error = json::optObject(doc, "error");
        if (!error)
            return std::nullopt;
        ServerError out;
        out.code = int(json::optInt(*error, "code").value_or(0));
        out.message = json::optString(*error, "message").value_or(QString());
        out.status = json::optString(*error, "status").value_or(QString());
        return out;
    } catch (const StoredDataError &) {
        return std::nullopt;
    }
}

} // namespace ostrel
