#pragma once

// The one HTTP path of the cloud clients: HTTPS only (plain HTTP to loopback for tests),
// no redirects followed (a redirect would carry a token elsewhere), and a time limit on
// every request, counted on Clock::instance().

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
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

struct HttpResponse {
    enum class Failure {
        none,     // an HTTP answer arrived (any status)
        timedOut, // no whole answer within the time limit or by the deadline
        network,  // no answer: host lookup, refused or reset connection, TLS
        refused,  // the address is not allowed (not HTTPS)
    };
    Failure failure = Failure::none;
    int status = 0;
    QByteArray body;
    QString errorText; // what went wrong when there is no answer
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

    explicit CloudHttp(std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
    ~CloudHttp();
    CloudHttp(const CloudHttp &) = delete;
    CloudHttp &operator=(const CloudHttp &) = delete;

    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    // Never throws: a failure without an answer comes back in the response. The request
    // ends at the time limit or at the deadline, whichever comes first.
    QCoro::Task<HttpResponse> send(HttpRequest request, Deadline deadline);

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::chrono::milliseconds m_timeLimit;
};

} // namespace ostrel
