#pragma once

// The one HTTP path of the cloud clients: HTTPS only (plain HTTP to loopback for tests),
// no redirects followed (a redirect would carry a token elsewhere), a time limit on every
// request, counted on Clock::instance(), and a cap on the size of one answer.
//
// Answers carry tokens and user data: no body, and nothing a parser says about one, goes
// into an error text. Failures name the endpoint and the kind of failure only.

#include "app/core/deadline.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace ostrel {

struct HttpRequest {
    // Names the request in error texts ("the token endpoint", "a collection read").
    QString endpoint;
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

struct HttpResponse {
    enum class Failure {
        none,     // an HTTP answer arrived (any status)
        timedOut, // no whole answer within the time limit or by the deadline
        network,  // no whole answer: host lookup, refused, reset or early closed connection, TLS
        refused,  // the address is not allowed (not HTTPS)
        tooLarge, // the answer grew past the cap and was cut off
    };
    Failure failure = Failure::none;
    int status = 0;
    QByteArray body;
    QString errorText; // what went wrong when there is no answer: the endpoint and the kind
};

// The error a cloud service answers with: {"error": {"code", "message", "status"}}.
struct ServerError {
    int code = 0;
    QString message;
    QString status; // "NOT_FOUND", "PERMISSION_DENIED", ...; may be empty
};
std::optional<ServerError> serverErrorOf(const QByteArray &body);

class CloudHttp {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{30000};
    // No answer of the cloud's services comes near this; a larger one is a fault or an attack.
    static constexpr qint64 kDefaultMaxAnswerBytes = 32 * 1024 * 1024;

    explicit CloudHttp(std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
    ~CloudHttp();
    CloudHttp(const CloudHttp &) = delete;
    CloudHttp &operator=(const CloudHttp &) = delete;

    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }

    // Never throws: a failure without a whole answer comes back in the response. The request
    // ends at the time limit or at the deadline, whichever comes first, and as soon as the
    // answer grows past the cap (announced or as it streams in).
    QCoro::Task<HttpResponse> send(HttpRequest request, Deadline deadline);

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::chrono::milliseconds m_timeLimit;
    qint64 m_maxAnswerBytes = kDefaultMaxAnswerBytes;
};

} // namespace ostrel
