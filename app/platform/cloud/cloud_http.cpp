/*
 * Sends one cloud HTTP request as a coroutine and turns every outcome into an HttpResponse instead
 * of an exception. send() refuses a disallowed address or a passed deadline up front. It then
 * issues the request without following redirects, arms a single-shot timer that aborts the reply,
 * and streams the body in while enforcing the size cap. After the reply finishes, the flags set by
 * the timer and by the cap decide the failure kind before the HTTP status is looked at.
 * serverErrorOf separately reads the error object out of a body that did arrive.
 */
#include "app/platform/cloud/cloud_http.h"

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/platform/cloud/cloud_options.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace ostrel {

namespace {

// 256 KiB per read buffer: the body grows by at most about this much per read, so it passes the
// cap by no more than that before it is cut off.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// Failures of the connection itself, as against an HTTP answer with an error status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    // In Qt's numbering, connection errors lie below 100 and proxy errors from 101, both below
    // ContentAccessDenied. The two protocol codes are added because a broken answer is likewise no
    // answer.
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

// In our own words: Qt's error strings name the address, which carries the API key.
QString transportFailureText(QNetworkReply::NetworkError error)
{
    // Only the error code becomes text, so the address never reaches the message. Codes not listed
    // here, proxy and content errors among them, read as a plain network failure.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connection closed before the whole answer arrived");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("failed host lookup");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("connection timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure connection failed");
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("the answer broke the HTTP protocol");
    default:
        return QStringLiteral("network failure");
    }
}

} // namespace

CloudHttp::CloudHttp(std::chrono::milliseconds timeLimit)
    : m_network(std::make_unique<QNetworkAccessManager>())
    , m_timeLimit(timeLimit)
{
}

CloudHttp::~CloudHttp() = default;

QCoro::Task<HttpResponse> CloudHttp::send(HttpRequest request, Deadline deadline)
{
    HttpResponse response;
    // An unnamed request is called "cloud" in error texts: "The cloud request timed out".
    const QString endpoint = request.endpoint.isEmpty() ? QStringLiteral("cloud") : request.endpoint;
    if (!isAllowedCloudUrl(request.url)) {
        response.failure = HttpResponse::Failure::refused;
        response.errorText = QStringLiteral("Refused to send a cloud request to a non-HTTPS address");
        co_return response;
    }
    // Checked before sending, so an expired deadline never starts a request.
    if (deadline.hasPassed()) {
        response.failure = HttpResponse::Failure::timedOut;
        response.errorText = QStringLiteral("The deadline passed before the %1 request was sent").arg(endpoint);
        co_return response;
    }

    QNetworkRequest networkRequest(request.url);
    // The manual policy hands a redirect back as its 3xx answer, so the request and its headers
    // never go to another host.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    QNetworkReply *reply = m_network->sendCustomRequest(networkRequest, request.method, request.body);
    // Owns the reply for the rest of the coroutine; deleteLater leaves the actual deletion to the
    // event loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *r) { r->deleteLater(); });

    bool timedOut = false;
    std::unique_ptr<ClockTimer> timer(Clock::instance().createTimer(nullptr));
    timer->setSingleShot(true);
    // The handler writes timedOut by reference, which is why the timer is stopped right after the
    // await. With the reply as context, the connection ends if the reply goes first.
    QObject::connect(timer.get(), &ClockTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    // Runs for whichever is shorter, the time limit or what is left of the deadline. With a 30 s
    // limit and 5 s left, the reply is aborted after 5 s.
    timer->start(deadline.remaining(m_timeLimit));

    // The answer is taken in as it arrives, through a small read buffer (the network is not
    // read further until it is emptied), and cut off as soon as it announces or reaches
    // more than the cap: a huge or endless answer never fills memory.
    bool tooLarge = false;
    QByteArray body;
    // Copied once, so a setMaxAnswerBytes call during the request does not change this request's
    // cap.
    const qint64 cap = m_maxAnswerBytes;
    reply->setReadBufferSize(kReadBufferBytes);
    auto cutOff = [&tooLarge, reply] {
        tooLarge = true;
        reply->abort();
    };
    // An announced Content-Length over the cap aborts before any body is read. The tooLarge check
    // keeps a later header change from cutting off a second time.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&tooLarge, cutOff, reply, cap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge && length.isValid() && length.toLongLong() > cap)
            cutOff();
    });
    auto takeIn = [&tooLarge, &body, cutOff, reply, cap] {
        if (tooLarge)
            return;
        // With the default 32 MiB cap, a body reaching 32 MiB plus one byte is cut off here even
        // without a Content-Length.
        body += reply->readAll();
        if (body.size() > cap)
            cutOff();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, takeIn);

    co_await reply;
    // Picks up bytes that arrived after the last readyRead, before the reply finished.
    takeIn();
    timer->stop();
    reply->disconnect(); // the handlers above point into this frame

    // Invalid when no HTTP answer arrived at all.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Order matters: an abort by the timer or by the cap also leaves a transport error code
    // (OperationCanceledError), so these two flags are checked first to name the real cause.
    if (timedOut) {
        response.failure = HttpResponse::Failure::timedOut;
        response.errorText = QStringLiteral("The %1 request timed out").arg(endpoint);
    } else if (tooLarge) {
        response.failure = HttpResponse::Failure::tooLarge;
        response.errorText = QStringLiteral("The answer to the %1 request was larger than %2 MiB")
                                 .arg(endpoint, QString::number(double(cap) / (1024 * 1024), 'g', 4));
    } else if (!status.isValid() || isTransportError(reply->error())) {
        // An answer whose connection ended early is no answer: its body is never read.
        response.failure = HttpResponse::Failure::network;
        response.errorText = QStringLiteral("The %1 request failed: %2").arg(endpoint, transportFailureText(reply->error()));
    } else {
        // Any status, 4xx and 5xx included, counts as an answer with its body.
        response.status = status.toInt();
        response.body = std::move(body);
    }
    co_return response;
}

// Gives none for a body that is not JSON, is not an object after unwrapping, or has no "error"
// object. Missing fields inside the error read as 0 or empty.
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
